/*
 * Simulates one effect's particles on the CPU: Play emits a burst, and Update then moves, ages and
 * removes particles and emits the stream. Emission state (playing flag, clock, fractional debt) is
 * separate from the particle list, so stopping emission leaves live particles to run out their
 * lifetimes.
 */
#include "platform/render/particle_system.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"

namespace render {

REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Reflect(reflect::Builder<ParticleSystem>& b) {
    b.method("Play", &ParticleSystem::Play);
    b.method("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Awake() {
    particles_.reserve(static_cast<size_t>(settings.burst) + 16);
    if (settings.playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Particles from an earlier Play stay; only the clock and the debt restart, and another burst
    // is added.
    playing_ = true;
    playTime_ = 0;
    emitDebt_ = 0;
    Emit(settings.burst);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Emit(int count) {
    engine::Vec2 origin = gameObject().position().xy();
    float facing = gameObject().rotation();
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Half the spread goes to each side of the facing: 360 gives -180 to 180, a full circle.
        float angle = facing + engine::Random::Looks().Range(-settings.spreadDegrees * 0.5f,
                                                             settings.spreadDegrees * 0.5f);
        float speed = engine::Random::Looks().Range(settings.speedMin, settings.speedMax);
        p.position = origin;
        p.velocity = engine::UpFromRotation(angle) * speed;
        p.lifetime = settings.lifetime * engine::Random::Looks().Range(0.7f, 1.f);
        p.rotation = engine::Random::Looks().Range(0.f, 360.f);
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    float dt = engine::Time::deltaTime;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= settings.gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    // Must come after the ageing above, or particles would freeze once emission stops.
    if (!playing_) return;
    playTime_ += dt;
    if (settings.ratePerSecond > 0) {
        emitDebt_ += settings.ratePerSecond * dt;
        int n = static_cast<int>(emitDebt_);
        // The fraction carries over: 10 per second over 0.25 s gives 2.5, so 2 are emitted and 0.5
        // waits.
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    if (playTime_ >= settings.duration && settings.ratePerSecond <= 0) playing_ = false;
    // A stream with a duration of zero or less runs until Stop.
    if (settings.ratePerSecond > 0 && settings.duration > 0 && playTime_ >= settings.duration)
        playing_ = false;
}

}  // namespace render
