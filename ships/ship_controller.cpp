/*
 * Start turns the saved upgrades into a firing interval and the run's health in GameManager; after
 * that, contacts change the health and the next Update acts on it. A power-up contact just sets
 * tripleshot: Update does the firing through the coroutine PowerShoot, which clears the flag after
 * its wait. Both kinds of volley go through Volley, which takes bullets from the shared
 * ObjectPooler under the bullet tag of the ship's table row. The camera shake, the camera, the
 * pool and the speaker are checked before use, so a scene without one of them loses that effect
 * and the ship carries on.
 */
#include "ships/ship_controller.h"

#include <string>

#include "arena/cam_shake.h"
#include "arena/object_pooler.h"
#include "arena/respawn_shield.h"
#include "fight/magnet_script.h"
#include "missions/mission_events.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/prefs/current.h"
#include "platform/render/camera.h"
#include "run/game_manager.h"
#include "ships/player_ship.h"

REGISTER_COMPONENT(Player);
REGISTER_COMPONENT(Player2);
REGISTER_COMPONENT(Player3);
REGISTER_COMPONENT(Player4);
REGISTER_COMPONENT(Player5);

// Both arguments are kept by reference and must outlive the ship, as the table row and the
// class-wide int do. firingspeed is declared before traits_ and so initialised first, which is why
// it reads the parameter. A first countdown of 0 (ships 2 to 5) fires in the first Update; ship 1
// waits 0.2 s.
ShipBase::ShipBase(const ShipTraits& traits, int& fullHealth)
    : firingspeed(traits.firstSingleCountdown), traits_(traits), fullHealth_(fullHealth) {}

void ShipBase::Awake() {
    rb = gameObject().GetComponent<physics::Rigidbody2D>();
    audioSource = gameObject().GetComponent<audio::AudioSource>();
    singleshot = true;
}

void ShipBase::Start() {
    if (engine::GameObject* s = engine::FindWithTag("CamShake").get())
        shake = s->GetComponent<CamShake>();

    // A stored 0 (or a missing key) means "not upgraded"; a negative value is as good as none.
    const prefs::Store& store = prefs::Current();
    const float interval = store.GetFloat(traits_.fireIntervalKey, 0);
    // The interval must stay above zero: the countdown is reset to it after each volley, so 0
    // would fire on every frame.
    setspeed = interval > 0 ? interval : traits_.defaultFireInterval;
    const int health = store.GetInt(traits_.fullHealthKey, 0);
    // Writes through the reference into the ship class's PlayerHealth, which is where
    // ShipFullHealth finds it.
    fullHealth_ = health > 0 ? health : traits_.defaultFullHealth;

    GameManager::maxHealth = static_cast<float>(fullHealth_);
    GameManager::PlayerHealth = static_cast<float>(fullHealth_);
}

void ShipBase::Update() {
    engine::GameObject& self = gameObject();
    const engine::Vec3 at = self.position();
    if (engine::GameObject* magnet = starMagnet.get()) magnet->SetPosition({at.x, at.y, 0});

    // The hidden ship still finishes this frame's steps once.
    if (GameManager::PlayerHealth <= 0) Die();

    // Scaled time, so slow motion slows the firing too.
    const float dt = engine::Time::deltaTime;
    firingspeed -= dt;
    if (firingspeed <= 0 && singleshot) {
        Singleshoot();
        // The countdown restarts from the full interval and drops any overshoot: at 0.2 s with
        // frames of 0.03 s, a volley comes every 7 frames, or 0.21 s.
        firingspeed = setspeed;
    }
    // This runs down even with the power shot off, so it is normally far below zero when a
    // power-up is taken and the first power volley leaves in the next Update. Single volleys go on
    // alongside.
    firingspeed1 -= dt;
    if (firingspeed1 <= 0 && tripleshot) {
        // Each power volley is a coroutine of its own, and the first to finish its wait switches
        // the power shot off.
        StartCoroutine(PowerShoot());
        firingspeed1 = setspeed;
    }

    Steer();
}

// The ship is hidden, not destroyed, so it can be shown again. A hidden object gets no Update,
// which keeps this to one run per death.
void ShipBase::Die() {
    ShakeCamera();
    MakeEffect(Death_Fx, 2.f);
    gameObject().SetActive(false);
}

// Follows the first touch and keeps the offset taken when it began, so the ship doesn't jump under
// the finger. With the ship at (0, -3) and the finger at (1, -4) the offset is (1, -1); moving the
// finger to (2, -4) sends the ship to (1, -3).
void ShipBase::Steer() {
    if (input::Input::touchCount() < 1) return;
    if (!mainCamera_) mainCamera_ = engine::World::current->Find<render::Camera>();
    render::Camera* cam = mainCamera_.get();
    if (!cam) return;
    const input::Touch touch = input::Input::GetTouch(0);
    const engine::Vec3 finger = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    physics::Rigidbody2D* body = rb.get();
    switch (touch.phase) {
        case input::TouchPhase::Began: {
            const engine::Vec3 ship = gameObject().position();
            deltaX = finger.x - ship.x;
            deltaY = finger.y - ship.y;
            break;
        }
        case input::TouchPhase::Moved:
            if (body) body->MovePosition({finger.x - deltaX, finger.y - deltaY});
            break;
        case input::TouchPhase::Ended:
            // Speed left on the body would let the ship drift on after the finger lifts.
            if (body) body->SetVelocity({0, 0});
            break;
        case input::TouchPhase::Stationary:
        case input::TouchPhase::Canceled:
            break;
    }
}

void ShipBase::Singleshoot() {
    Volley(activePlayerTurrets, true);
}

void ShipBase::TripleShoot() {
    Volley(tripleShotTurrets, false);
}

void ShipBase::Volley(const std::vector<engine::ObjectRef>& guns, bool withSound) {
    ObjectPooler* pool = ObjectPooler::SharedInstance.get();
    if (!pool) return;
    for (const engine::ObjectRef& gunRef : guns) {
        const engine::GameObject* gun = gunRef.get();
        if (!gun) continue;
        engine::GameObject* bullet = pool->GetPooledObject(traits_.bulletTag);
        if (!bullet) continue;  // the pool is exhausted: this gun point skips its bullet
        // Position and rotation must be set before activation, because Bullet::OnEnable takes its
        // direction from the facing at that moment.
        bullet->SetPosition(gun->position());
        bullet->SetRotation(gun->rotation());
        bullet->SetActive(true);  // launches it
        // Played per bullet launched, so a gun point that gets no bullet makes no sound.
        if (withSound)
            if (audio::AudioSource* speaker = Speaker()) {
                speaker->clip = bulletsound;
                speaker->Play();
            }
    }
}

engine::Routine ShipBase::PowerShoot() {
    TripleShoot();
    // The volley has already left; the wait just holds the power shot open.
    co_await engine::WaitForSeconds{kPowerShotSeconds};
    tripleshot = false;
    singleshot = true;
}

// Plays the hit sound and nothing more; the caller takes the health off.
void ShipBase::Damage() {
    if (audio::AudioSource* speaker = Speaker()) {
        speaker->clip = Scored;
        speaker->Play();
    }
}

// Volley and Damage share this one source, so each sets its own clip before playing. Null when the
// object has no audio source.
audio::AudioSource* ShipBase::Speaker() {
    audioSource = gameObject().GetComponent<audio::AudioSource>();
    return audioSource.get();
}

void ShipBase::ShakeCamera() {
    if (CamShake* s = shake.get()) s->CShake();
}

void ShipBase::MakeEffect(const engine::Template* fx, float lifetime) {
    if (!fx) return;
    const engine::GameObject& self = gameObject();
    engine::Destroy(engine::Instantiate(fx, self.position(), self.rotation()), lifetime);
}

void ShipBase::OnTriggerEnter2D(engine::GameObject& other) {
    const std::string tag = other.tag;  // each test below is independent of what the others did
    // A reference to the run's health, so changes count at once. It may drop below zero (5 left,
    // less 10 for an enemy, is -5), which is why Update tests for <= 0.
    float& health = GameManager::PlayerHealth;
    // Just after a respawn hits cost nothing; everything else about them stays.
    const bool shielded = RespawnShield::Protects(gameObject());
    if (tag == "Dodge") {
        if (!shielded) health -= kDodgeDamage;
        ShakeCamera();
        Damage();
        engine::Destroy(other.ref());
    }
    if (tag == "Enemy") {
        ShakeCamera();
        Damage();
        engine::Destroy(other.ref());
        ReportMissionEvent(MissionEventKind::EnemyContact);
        if (!shielded) health -= kEnemyDamage;
    }
    if (tag == "Star") {
        MakeEffect(Star_Fx, 0.5f);
        MagnetScript::playercol = false;
        other.SetActive(false);  // back to its pool
        GameManager::StarsNow += 1;
    }
    if (tag == "Gem") {
        MakeEffect(Gem_Fx, 0.5f);
        engine::Destroy(other.ref());
        GameManager::GemsNow += 1;
    }
    if (tag == "Powerup") {
        ReportMissionEvent(MissionEventKind::PowerupTaken);
        tripleshot = true;
        engine::Destroy(other.ref());
        MakeEffect(Health_Fx, 0.2f);
    }
    if (tag == "Health") {
        // The thresholds are the ship's own and fixed: they do not follow an upgraded full
        // health, so health may pass it (up to 105 for ship 1).
        if (health <= traits_.healsAtOrBelow) {
            // Ships 2 to 5 start at 70 without an upgrade and can climb 85, 100, 115, 130, 145; at
            // 145 they are past their limit of 140.
            health += kHealthPickupHeal;
            ReportMissionEvent(MissionEventKind::HealthPickupHealed);
        } else if (health == traits_.fullAtExactly) {
            engine::Destroy(other.ref());
            ReportMissionEvent(MissionEventKind::HealthPickupAtFull);
        }
    }
}
