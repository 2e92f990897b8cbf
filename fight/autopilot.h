// A small autopilot that flies the ship through the same touch model a player's finger uses
// (input::Input::SetTouch): it puts a finger on the ship, then drags it, no faster than a
// finger moves, toward the best nearby point: away from enemies, hazards and shots (where
// they will be in a moment), toward stars, gems, power shots and, when hurt, health, and under
// the nearest enemy so the guns hit. Switched on by `Autopilot.enabled` (a scenario's `set`,
// `call Autopilot.SwitchOn`), or by the game when SPACESHOOTER_AUTOPILOT=1 is in its
// environment. Deterministic: no randomness of its own.
//
// The touch is set in the physics step's work, which runs before the frame's per-frame work,
// so the ship reads it in the same frame (a touch set later would be rested by the input layer
// before the ship saw it move).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"

class Autopilot : public engine::Component {
    COMPONENT(Autopilot)
public:
    static void Reflect(reflect::Builder<Autopilot>& b);

    static inline bool engaged = false;  // registered as "enabled"

    float fingerSpeed = 7.5f;    // world units per second the finger may move
    float planAhead = 0.3f;      // seconds: how far ahead candidate points lie
    float threatHorizon = 0.8f;  // seconds: how far ahead threats are predicted
    float homeY = -3;            // the line it likes to fly on
    bool holding = false;        // a finger is on the screen

    void Awake() override;
    void SwitchOn();
    void SwitchOff();
    void FixedUpdate() override;

    // What the autopilot sees: everything that matters to the ship, gathered once per move.
    struct Sighting {
        engine::Vec2 at, velocity;
        float reach = 0;   // how close is a touch
        float weight = 0;  // threats: how bad a touch is; pickups: how much it is wanted
        bool threat = false;
    };
    void Look(engine::Vec2 ship);
    // How good a point is for the ship right now (higher is better), from the last Look.
    float Score(engine::Vec2 point) const;

private:
    std::vector<Sighting> seen_;
    bool aiming_ = false;
    float aimX_ = 0, aimWeight_ = 0;
    void Release();
    int64_t lastFrame_ = -1;
    double lastMoveTime_ = 0;
};
