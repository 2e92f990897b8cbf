/*
 * Holds the mini-boss's health, mirrors it to the bar and ends the encounter. Bullets lower the
 * health in the trigger handler; Update then redraws the bar and, at zero or below, sets the flag
 * that MiniBoss waits on and schedules the object's removal.
 */
#include "fight/mini_boss_enemy.h"

#include "fight/fight_effects.h"
#include "fight/fight_rules.h"
#include "fight/health_bar.h"
#include "fight/mini_boss.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

REGISTER_COMPONENT(MiniBossEnemy);

void MiniBossEnemy::Reflect(reflect::Builder<MiniBossEnemy>& b) {
    b.field("maxhealth", &MiniBossEnemy::maxhealth)
        .field("MiniBossHealth", &MiniBossEnemy::MiniBossHealth)
        .field("healthbar", &MiniBossEnemy::healthbar);
}

void MiniBossEnemy::Start() {
    // The controller has just shown its health bar; the bar's fill is the image to drive.
    if (auto* controller = engine::World::current->Find<MiniBoss>())
        healthbar = fight::FillImageOf(controller->HealthBar);
    maxhealth = kFullHealth;
    MiniBossHealth = kFullHealth;
}

void MiniBossEnemy::Update() {
    // The fill is a fraction of full health: 250 left of 1000 gives 0.25.
    if (auto* fill = healthbar.get()) fill->fillAmount = MiniBossHealth / maxhealth;
    if (MiniBossHealth > 0) return;
    MiniBoss::MinibossIsdead = true;
    // Update keeps running during the finish window, so this flag limits the destroy request and
    // the explosion sound to one each.
    if (!removalRequested_) {
        removalRequested_ = true;
        engine::Destroy(object(), kFinishWindow);
        fight::PlaySound("big_explosion", 0.8f);
    }
}

void MiniBossEnemy::OnTriggerEnter2D(engine::GameObject& other) {
    if (!fight::IsPlayerBullet(other.tag)) return;
    MiniBossHealth -= fight::BulletDamage(other.tag);
    fight::FlashSprites(gameObject());
    other.SetActive(false);
}
