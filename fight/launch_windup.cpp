/*
 * Runs a timed charge that ends by replacing itself with another object. Start settles the carrier
 * and records the offset from it; Update follows the carrier and animates the scale until elapsed
 * reaches windup, then makes the launch at the current pose and destroys its own object. The
 * offset is measured only in Start, so a carrier set later would be followed with the wrong one.
 */
#include "fight/launch_windup.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(LaunchWindup);

void LaunchWindup::Reflect(reflect::Builder<LaunchWindup>& b) {
    b.field("launch", &LaunchWindup::launch)
        .field("windup", &LaunchWindup::windup)
        .field("startScale", &LaunchWindup::startScale)
        .field("carrierTag", &LaunchWindup::carrierTag)
        .field("carrierReach", &LaunchWindup::carrierReach)
        .field("carrier", &LaunchWindup::carrier)
        .field("elapsed", &LaunchWindup::elapsed);
}

void LaunchWindup::Start() {
    engine::GameObject& self = gameObject();
    // A carrier assigned beforehand is kept at any distance; carrierReach limits only one found by
    // tag.
    if (!carrier && !carrierTag.empty())
        if (engine::ObjectRef c = engine::FindWithTag(carrierTag);
            c && (c->position().xy() - self.position().xy()).Length() <= carrierReach)
            carrier = c;
    if (const engine::GameObject* c = carrier.get())
        offset_ = self.position().xy() - c->position().xy();
    self.SetLocalScale({startScale, startScale, 1});
}

void LaunchWindup::Update() {
    if (GameManager::gameover) return;
    engine::GameObject& self = gameObject();
    elapsed += engine::Time::deltaTime;
    if (const engine::GameObject* c = carrier.get())
        self.SetPosition({c->position().xy() + offset_, self.position().z});
    if (elapsed < windup) {
        float t = windup > 0 ? elapsed / windup : 1;
        // Swells toward full size, flickering faster as the launch nears.
        float flicker = (static_cast<int>(t * t * 12) % 2) ? 0.85f : 1.f;
        // Halfway through, t * t * 12 is 3, an odd number, so the flicker is 0.85; with startScale
        // 0.35 the size is 0.675 * 0.85, about 0.57.
        float s = (startScale + (1 - startScale) * t) * flicker;
        self.SetLocalScale({s, s, 1});
        return;
    }
    engine::Instantiate(launch, self.position(), self.rotation());
    engine::Destroy(self.ref());
    enabled = false;  // launched once, whatever the destroy's timing
}
