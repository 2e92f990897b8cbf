/*
 * Runs the cycle of boss fights. Update counts down, starts the two routines and closes the fight
 * when bossIsdead comes back. That flag is shared: this class clears it when a fight begins, and
 * the boss sets it when its health is gone. End tells a boss that has been made from a fight that
 * is only announced.
 */
#include "fight/boss_fight.h"

#include "fight/fight_effects.h"
#include "fight/mini_boss.h"
#include "missions/mission_events.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(BossFight);

void BossFight::Reflect(reflect::Builder<BossFight>& b) {
    b.shared("bossIsdead", &BossFight::bossIsdead)
        .field("Boss", &BossFight::Boss)
        .field("BossTime", &BossFight::BossTime)
        .field("BossSpeed", &BossFight::BossSpeed)
        .field("BossFightText", &BossFight::BossFightText)
        .field("HealthBar", &BossFight::HealthBar)
        .field("End", &BossFight::End)
        .field("gem", &BossFight::gem)
        .method("bossfight", &BossFight::bossfight)
        .routine("BossText", &BossFight::BossText)
        .routine("_BossFight", &BossFight::_BossFight);
}

void BossFight::Start() {
    // The flag is static and outlives the scene, so a fight left unfinished would otherwise hold
    // up the countdown of the next run.
    bossIsdead = true;
}

void BossFight::Update() {
    // The defeat is registered once: only a new boss sets End again.
    if (End && bossIsdead) {
        engine::Instantiate(gem, kEntry, gameObject().rotation());
        fight::PlaySound("big_explosion");
        fight::PlaySound("gem", 0.8f);
        ++GameManager::bosseskilled;
        ReportMissionEvent(MissionEventKind::BossDefeated);
        End = false;
    }
    // Comes after the defeat block so that a win still counts during game over. The countdown also
    // holds while a mini-boss fight is on.
    if (GameManager::gameover || !bossIsdead || !MiniBoss::MinibossIsdead) return;
    if (auto* bar = HealthBar.get()) bar->SetActive(false);
    BossTime -= engine::Time::deltaTime;
    if (BossTime > 0) return;
    StartCoroutine("BossText");
    StartCoroutine("_BossFight");
    BossTime = BossSpeed;
    // Cleared at once, a second before the boss exists, so the next Update does not count down or
    // start a second fight.
    bossIsdead = false;
    End = false;
}

engine::Routine BossFight::BossText() {
    if (auto* text = BossFightText.get()) text->SetActive(true);
    fight::PlaySound("boss_warning");
    co_await engine::WaitForSeconds{3};
    if (auto* text = BossFightText.get()) text->SetActive(false);
}

engine::Routine BossFight::_BossFight() {
    co_await engine::WaitForSeconds{1};
    if (auto* bar = HealthBar.get()) bar->SetActive(true);
    bossfight();
}

void BossFight::bossfight() {
    // While a boss's defeat is still unregistered, no further boss is made.
    if (End) return;
    // The upper end is excluded, so the index runs from 0 to 5 and fits the array.
    const engine::Template* pick = Boss[engine::Random::Range(0, 6)];
    engine::Instantiate(pick, kEntry, gameObject().rotation());
    End = true;
}
