// Small looks of the run's interface: a pulsing warning, panels that pop in when shown, and a
// sound when a panel appears. They run on real time, so they move also in slow motion.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"

// Pulses the alpha of the object's image or text between `minAlpha` and 1.
class RunBlink : public engine::Component {
    COMPONENT(RunBlink)
public:
    static void Reflect(reflect::Builder<RunBlink>& b);
    float period = 0.7f;
    float minAlpha = 0.25f;
    void OnEnable() override;
    void Update() override;

private:
    float phase_ = 0;
};

// Grows the object from `fromScale` to full size in `seconds` each time it is shown.
class RunPopIn : public engine::Component {
    COMPONENT(RunPopIn)
public:
    static void Reflect(reflect::Builder<RunPopIn>& b);
    float seconds = 0.18f;
    float fromScale = 0.82f;
    void OnEnable() override;
    void Update() override;

private:
    float elapsed_ = 0;
};

// Plays the clip `clip` once each time the object is shown, at most once per `minInterval`
// seconds of real time, and not while the run is over when `quietAfterGameOver` is set.
class RunShowSound : public engine::Component {
    COMPONENT(RunShowSound)
public:
    static void Reflect(reflect::Builder<RunShowSound>& b);
    std::string clip;
    float volume = 1;
    float minInterval = 0;
    bool quietAfterGameOver = false;
    void OnEnable() override;

private:
    double lastPlayed_ = -1e9;
};

// Fades the object's pictures and texts (its own and its children's) out over `seconds`, once it
// has been shown for `delay` seconds of real time; shown again, it starts over at full colour.
// Only the look changes: the object stays shown.
class RunFadeAfter : public engine::Component {
    COMPONENT(RunFadeAfter)
public:
    static void Reflect(reflect::Builder<RunFadeAfter>& b);
    float delay = 3;
    float seconds = 0.6f;
    void OnEnable() override;
    void Update() override;
    float shownFor() const { return elapsed_; }

private:
    struct Faded {
        engine::ObjectRef object;
        float alpha;
        bool text;
    };
    void Apply(float share);
    std::vector<Faded> parts_;
    float elapsed_ = 0;
};
