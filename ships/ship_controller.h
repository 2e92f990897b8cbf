// The player ship: follows the finger at the offset it was touched with, fires single volleys
// from its gun points and power volleys for a while after a power-up, reacts to what it
// touches, and blows up when the run's health is used up. One implementation for all five
// ships; each ship class (player_ship.h) gives its row of the ship table, its own class-wide
// full health `PlayerHealth` and its own component name.
#pragma once

#include <vector>

#include "arena/cam_shake.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "ships/ship_table.h"

class ShipBase : public engine::Component {
public:
    engine::ComponentRef<physics::Rigidbody2D> rb;
    float deltaX = 0, deltaY = 0;  // finger to ship, taken when the touch begins
    bool singleshot = false;       // single fire on (never switched off)
    bool tripleshot = false;       // power shot on
    float firingspeed = 0.2f;      // countdown to the next single volley
    float firingspeed1 = 0;        // countdown to the next power volley
    float setspeed = 0.2f;         // interval of both kinds of volley
    std::vector<engine::ObjectRef> activePlayerTurrets;  // gun points of the single volley
    std::vector<engine::ObjectRef> tripleShotTurrets;    // gun points of the power volley
    engine::ComponentRef<CamShake> shake;
    const engine::Template* Star_Fx = nullptr;
    const engine::Template* Gem_Fx = nullptr;
    const engine::Template* Health_Fx = nullptr;
    const engine::Template* Death_Fx = nullptr;
    engine::ComponentRef<audio::AudioSource> audioSource;
    const audio::AudioClip* bulletsound = nullptr;
    const audio::AudioClip* Scored = nullptr;
    engine::ObjectRef starMagnet;

    const ShipTraits& traits() const { return traits_; }
    int fullHealth() const { return fullHealth_; }

    void Singleshoot();
    void TripleShoot();
    engine::Routine PowerShoot();
    void Damage();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::GameObject& other) override;

protected:
    ShipBase(const ShipTraits& traits, int& fullHealth);

    // The fields and operations every ship class registers under the same names.
    template <class T>
    static void ReflectShip(reflect::Builder<T>& b, int* sharedFullHealth);

private:
    void Volley(const std::vector<engine::ObjectRef>& guns, bool withSound);
    void Steer();
    void Die();
    void ShakeCamera();
    void MakeEffect(const engine::Template* fx, float lifetime);
    audio::AudioSource* Speaker();

    const ShipTraits& traits_;
    int& fullHealth_;                                  // the ship class's PlayerHealth
    engine::ComponentRef<render::Camera> mainCamera_;  // turns the finger into a world position
};

// A ship class: its own class-wide full health, read by the respawn.
template <int Number>
class ShipController : public ShipBase {
public:
    static inline int PlayerHealth = 0;

protected:
    ShipController() : ShipBase(kShipTraits[Number - 1], PlayerHealth) {}
};

template <class T>
void ShipBase::ReflectShip(reflect::Builder<T>& b, int* sharedFullHealth) {
    // Members of the base, seen as members of the ship class for the registry.
    auto m = []<class F>(F ShipBase::*member) -> F T::* { return member; };
    b.shared("PlayerHealth", sharedFullHealth)
        .field("rb", m(&ShipBase::rb))
        .field("deltaX", m(&ShipBase::deltaX))
        .field("deltaY", m(&ShipBase::deltaY))
        .field("singleshot", m(&ShipBase::singleshot))
        .field("tripleshot", m(&ShipBase::tripleshot))
        .field("firingspeed", m(&ShipBase::firingspeed))
        .field("firingspeed1", m(&ShipBase::firingspeed1))
        .field("setspeed", m(&ShipBase::setspeed))
        .field("activePlayerTurrets", m(&ShipBase::activePlayerTurrets))
        .field("tripleShotTurrets", m(&ShipBase::tripleShotTurrets))
        .field("shake", m(&ShipBase::shake))
        .field("Star_Fx", m(&ShipBase::Star_Fx))
        .field("Gem_Fx", m(&ShipBase::Gem_Fx))
        .field("Health_Fx", m(&ShipBase::Health_Fx))
        .field("Death_Fx", m(&ShipBase::Death_Fx))
        .field("audioSource", m(&ShipBase::audioSource))
        .field("starMagnet", m(&ShipBase::starMagnet))
        .method("Singleshoot", static_cast<void (T::*)()>(&ShipBase::Singleshoot))
        .method("TripleShoot", static_cast<void (T::*)()>(&ShipBase::TripleShoot))
        .method("Damage", static_cast<void (T::*)()>(&ShipBase::Damage))
        .routine("PowerShoot", static_cast<engine::Routine (T::*)()>(&ShipBase::PowerShoot));
}
