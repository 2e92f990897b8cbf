/*
 * Keeps a boss's health and shows it on the encounter bar. Awake finds the bar's fill, Start sets
 * the health, and trigger contacts lower it. Update then draws the fill and, once the health is
 * gone, sets the shared BossFight::bossIsdead, which the controller reads to register the defeat.
 */
#include "fight/boss_enemy.h"

#include "fight/boss_fight.h"
#include "fight/fight_effects.h"
#include "fight/fight_rules.h"
#include "fight/health_bar.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/widgets.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(BossEnemy);

void BossEnemy::Reflect(reflect::Builder<BossEnemy>& b) {
    b.field("maxhealth", &BossEnemy::maxhealth)
        .field("BossHealth", &BossEnemy::BossHealth)
        .field("healthbar", &BossEnemy::healthbar);
}

// Each limit belongs to the lower step: a score of 2000 gives 2500, and 2001 gives 2800.
float BossEnemy::HealthForScore(int score) {
    if (score <= 2000) return 2500;
    if (score <= 4000) return 2800;
    if (score <= 6000) return 3200;
    if (score <= 8000) return 3500;
    if (score <= 10000) return 4000;
    return 5000;
}

void BossEnemy::Awake() {
    if (engine::ObjectRef bar = engine::FindWithTag("BossHealth"))
        healthbar = bar->GetComponent<ui::Image>();
    // A boss made while the run is over finds no shown bar (the encounter bars are hidden
    // then): it takes the fill of the encounter's own bar instead.
    if (!healthbar)
        if (auto* controller = engine::World::current->Find<BossFight>())
            healthbar = fight::FillImageOf(controller->HealthBar);
}

// The score is read once, so points earned during the fight do not change this boss's health.
void BossEnemy::Start() {
    maxhealth = BossHealth = HealthForScore(GameManager::score);
}

void BossEnemy::Update() {
    // The check on maxhealth keeps the division from running on zero.
    if (auto* fill = healthbar.get(); fill && maxhealth > 0)
        fill->fillAmount = BossHealth / maxhealth;
    if (BossHealth <= 0) BossFight::bossIsdead = true;
}

void BossEnemy::OnTriggerEnter2D(engine::GameObject& other) {
    if (!fight::IsPlayerBullet(other.tag)) return;
    BossHealth -= fight::BulletDamage(other.tag);
    fight::FlashSprites(gameObject());
    // The bullet is deactivated, not destroyed, and this also stops it from hitting again.
    other.SetActive(false);
}
