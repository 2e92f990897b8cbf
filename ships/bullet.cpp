#include "ships/bullet.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fight/boss_fight.h"
#include "fight/mini_boss.h"
#include "missions/mission_events.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/physics/rigidbody2d.h"
#include "run/game_manager.h"
#include "run/time_manager.h"

REGISTER_COMPONENT(Bullet);

void Bullet::Reflect(reflect::Builder<Bullet>& b) {
    b.field("speed", &Bullet::speed)
        .field("objectRigidbody", &Bullet::objectRigidbody)
        .field("ColFx", &Bullet::ColFx)
        .field("DesFx", &Bullet::DesFx)
        .field("MinFx", &Bullet::MinFx)
        .field("timeManager", &Bullet::timeManager);
}

void Bullet::OnEnable() {
    objectRigidbody = gameObject().GetComponent<physics::Rigidbody2D>();
    if (physics::Rigidbody2D* body = objectRigidbody.get())
        body->SetVelocity(gameObject().up() * speed);
}

void Bullet::MakeEffect(const engine::Template* fx, float lifetime) const {
    if (!fx) return;
    const engine::GameObject& self = gameObject();
    engine::Destroy(engine::Instantiate(fx, self.position(), self.rotation()), lifetime);
}

namespace {

// A destroyed object stays in play, with its tag, until the end of the frame, so two bullets
// of one volley can touch it in the same physics step. Only the first one finishes it: an
// enemy is one point and one kill, a mini-boss one kill, a boss one slow motion.
bool FirstToFinish(const engine::GameObject& target) {
    static std::vector<engine::ObjectRef> finished;
    static int64_t frame = -1;
    if (frame != engine::Time::frameCount) {
        finished.clear();
        frame = engine::Time::frameCount;
    }
    const engine::ObjectRef r = target.ref();
    if (std::find(finished.begin(), finished.end(), r) != finished.end()) return false;
    finished.push_back(r);
    return true;
}

}  // namespace

void Bullet::OnTriggerEnter2D(engine::GameObject& other) {
    // Each test stands on its own: a finishing blow also runs the plain hit after it.
    const std::string tag = other.tag;
    if (BossFight::bossIsdead && tag == "BossEnemy" && FirstToFinish(other)) {
        MakeEffect(DesFx, 3.f);
        if (TimeManager* tm = timeManager.get()) tm->DoSlowmotion();
        engine::Destroy(other.ref());
    }
    if (tag == "BossEnemy") MakeEffect(ColFx, 0.5f);
    if (MiniBoss::MinibossIsdead && tag == "MiniBoss" && FirstToFinish(other)) {
        MakeEffect(MinFx, 1.f);
        ReportMissionEvent(MissionEventKind::MiniBossShot);
        engine::Destroy(other.ref());
        GameManager::minibosseskilled += 1;
    }
    if (tag == "MiniBoss") {
        MakeEffect(ColFx, 0.5f);
        gameObject().SetActive(false);  // back to its pool
    }
    if (tag == "Enemy" && FirstToFinish(other)) {
        GameManager::score += 1;
        ReportMissionEvent(MissionEventKind::EnemyShot);
        GameManager::Enemies += 1;
        engine::Destroy(other.ref());
    }
}
