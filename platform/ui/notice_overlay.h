// A short line for the player over every canvas of the scene, for a few seconds of real time
// (a paused or slowed game does not hold it): how the platform tells the player something they
// did not ask for, such as progress that could not be saved. It takes no touches, so play goes
// on beneath it. A new notice replaces the one on screen.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

namespace engine {
class World;
}

namespace ui {

// Sits on the notice's root object and takes it away when its time is up.
class NoticeOverlay : public engine::Component {
    COMPONENT(NoticeOverlay)
public:
    static void Reflect(reflect::Builder<NoticeOverlay>& b);
    static constexpr float kSeconds = 5;
    static constexpr int kSortingOrder = 31000;  // above every canvas, adverts included

    std::string text;
    double hideAt = 0;  // engine::Time::unscaledTime
    void Update() override;
};

// Shows `text` in `world` for `seconds` of real time; returns the notice's root object.
engine::ObjectRef ShowNotice(engine::World& world, std::string text,
                             float seconds = NoticeOverlay::kSeconds);

}  // namespace ui
