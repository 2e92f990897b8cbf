// One row of the online board: fetches the entrant's first name and profile photo from the
// social network, and marks the first three rows and the player's own. A row whose score the
// board verified shows its mark (dimmer for a run flown offline) and, where the game can show
// a replay, a WATCH button that plays the pilot's run.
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
    // The verified mark's colour for a run flown offline (a ticketed run keeps the mark's own).
    static constexpr engine::Color kOfflineMarkColor{0.62f, 0.70f, 0.86f, 1};

    engine::ComponentRef<ui::Image> profileImage;
    engine::ComponentRef<ui::Text> txtScore;
    engine::ComponentRef<ui::Text> txtName;        // rank and first name
    std::string deviceID;                          // the entrant's user id
    engine::ObjectRef orangeBackground;            // the highlight of the first three
    std::string proof;                             // the board's word for the score (board_lines.h)
    engine::ComponentRef<ui::Image> verifiedMark;  // hidden unless the board flew the run
    engine::ObjectRef watchButton;                 // likewise, and only where replays show

    void Start() override;
    void OnDestroy() override;

    void ProfilePhotoCallback(const social::GraphResult& result);
    void ProfileNameCallBack(const social::GraphResult& result);
    // Plays this pilot's verified run (bound to the row's WATCH button).
    void Watch();

private:
    std::string photoName_;  // the bitmap this row shows, removed with the row
};
