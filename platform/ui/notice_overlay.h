// A short line for the player over every canvas of the scene, for a few seconds of real time
// (a paused or slowed game does not hold it): how the platform tells the player something they
// did not ask for, such as progress that could not be saved. It takes no touches, so play goes
// on beneath it. A new notice replaces the one on screen.
//
// Its strip sits below the top band, unless the scene has a NoticeSpot shown: then it sits
// there, so that a screen whose own title stands below the band (a run's game over) keeps it
// in sight. The strip follows the spot from frame to frame.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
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
    double hideAt = 0;              // engine::Time::unscaledTime
    engine::ObjectRef edge, strip;  // placed at the spot shown, if any
    void Update() override;
    void Place(const engine::World& world);  // at the spot shown, else below the top band
};

// Where the scene wants the notice's strip while this object is shown: the strip's anchor on
// the screen and its centre's position from that anchor, in reference units (1080 x 1920).
class NoticeSpot : public engine::Component {
    COMPONENT(NoticeSpot)
public:
    static void Reflect(reflect::Builder<NoticeSpot>& b);
    engine::Vec2 anchor{0.5f, 1};
    engine::Vec2 position{0, -440};
};

// Shows `text` in `world` for `seconds` of real time; returns the notice's root object.
engine::ObjectRef ShowNotice(engine::World& world, std::string text,
                             float seconds = NoticeOverlay::kSeconds);

}  // namespace ui
