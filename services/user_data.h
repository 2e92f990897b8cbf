// One row of the online board: fetches the entrant's first name and profile photo from the
// social network, and marks the first three rows and the player's own.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/ui/widgets.h"

namespace social {
struct GraphResult;
}

class UserData : public engine::Component {
    COMPONENT(UserData)
public:
    static void Reflect(reflect::Builder<UserData>& b);

    static constexpr int kPhotoSize = 128;  // pixels, square
    // Highlights of the first three rows (red, green, blue, alpha).
    static constexpr engine::Color kFirstColor{1, 0.92156863f, 0.015686275f, 1};
    static constexpr engine::Color kSecondColor{0.5f, 0.5f, 0.5f, 1};
    static constexpr engine::Color kThirdColor{0, 1, 1, 1};

    engine::ComponentRef<ui::Image> profileImage;
    engine::ComponentRef<ui::Text> txtScore;
    engine::ComponentRef<ui::Text> txtName;  // rank and first name
    std::string deviceID;                    // the entrant's user id
    engine::ObjectRef orangeBackground;      // the highlight of the first three

    void Start() override;
    void OnDestroy() override;

    void ProfilePhotoCallback(const social::GraphResult& result);
    void ProfileNameCallBack(const social::GraphResult& result);

private:
    std::string photoName_;  // the bitmap this row shows, removed with the row
};
