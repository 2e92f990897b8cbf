// A particle effect: bursts and streams of small glowing shapes. Particles live in world
// space once emitted, so an effect object may move or be destroyed without dragging them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace render {

struct ParticleSettings {
    int burst = 20;           // particles emitted at once when played
    float ratePerSecond = 0;  // further particles per second while playing
    float duration = 0.5f;    // seconds of emission (rate), then it stops by itself
    float lifetime = 0.6f;    // seconds a particle lives
    float speedMin = 1, speedMax = 4;
    float sizeStart = 0.15f, sizeEnd = 0.02f;
    engine::Color colorStart{1, 0.8f, 0.3f, 1};
    engine::Color colorEnd{1, 0.2f, 0.05f, 0};
    float spreadDegrees = 360;  // cone around the object's up direction
    float gravity = 0;          // world units per second squared, downward
    bool playOnAwake = true;
    bool additive = true;
    std::string shape = "spark";  // name in the shape library
};

struct Particle {
    engine::Vec2 position, velocity;
    float age = 0, lifetime = 1, rotation = 0;
};

class ParticleSystem : public engine::Component {
    COMPONENT(ParticleSystem)
public:
    static void Reflect(reflect::Builder<ParticleSystem>& b);

    ParticleSettings settings;
    int sortingOrder = 50;

    void Play();
    void Stop();  // stops emitting; live particles fade out
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void Update() override;

private:
    void Emit(int count);
    bool playing_ = false;
    float playTime_ = 0;
    float emitDebt_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace render
