// What makes a hit felt and a kill land, all drawn (the game's time and time scale are never
// touched, and everything fades on real time, so it also shows in slow motion):
//   - the ship hit (its health drops, whatever hit it): its sprites flash white, sparks fly
//     from it and the screen's edges knock red for a moment. The camera shake and the
//     vibration stay with the ship's contacts and the vibration switch (CamShake); the knock
//     shows without them.
//   - a mini-boss or a boss finished: the screen flashes white over the big burst.
//   - a star, gem or power shot taken: a glow of its colour swells round the ship, with the
//     pickup's own sound.
// With calm flashes chosen (core/accessibility.h) every flash is drawn softer.
#pragma once

#include <string>

#include "platform/engine/component.h"

// A full-screen picture of the canvas that flashes and fades out.
class ScreenFlash : public engine::Component {
    COMPONENT(ScreenFlash)
public:
    static void Reflect(reflect::Builder<ScreenFlash>& b);
    float seconds = 0.3f;  // how long a flash takes to fade
    // Shows the picture at `strength` (0 to 1, before the accessibility choice) and fades it.
    void Flash(float strength);
    float strength() const { return strength_; }
    void Update() override;

private:
    float strength_ = 0, start_ = 0;
};

class HitFeedback : public engine::Component {
    COMPONENT(HitFeedback)
public:
    static void Reflect(reflect::Builder<HitFeedback>& b);

    engine::ComponentRef<ScreenFlash> hitKnock;   // red edges
    engine::ComponentRef<ScreenFlash> killFlash;  // white
    const engine::Template* sparks = nullptr;     // made at the ship when it is hit
    float hitStrength = 0.8f, killStrength = 0.65f;
    int hits = 0;  // hits felt in this scene

    void Update() override;

private:
    bool primed_ = false;
    float lastHealth_ = 0;
    int lastKills_ = 0;
};

// On an effect object: plays a clip of the library by name once when the object is made.
class EffectSound : public engine::Component {
    COMPONENT(EffectSound)
public:
    static void Reflect(reflect::Builder<EffectSound>& b);
    std::string clip;
    float volume = 1;
    void Start() override;
};

// On an effect object: its sprite swells from `fromSize` to `toSize` and fades out over
// `seconds` of real time.
class SwellingGlow : public engine::Component {
    COMPONENT(SwellingGlow)
public:
    static void Reflect(reflect::Builder<SwellingGlow>& b);
    float fromSize = 0.6f, toSize = 1.8f, seconds = 0.4f, alpha = 0.8f;
    void Update() override;

private:
    float age_ = 0;
};
