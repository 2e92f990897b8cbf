/*
 * Answers common fight questions from global state and tag strings. The selected ship number gives
 * a tag, which FindShip turns into an object; a bullet's tag selects one of GameManager's damage
 * values. Nothing is cached, so each answer reflects the values at the time of the call.
 */
#include "fight/fight_rules.h"

#include "fight/boss_fight.h"
#include "fight/mini_boss.h"
#include "run/game_manager.h"

namespace fight {

std::string_view ShipTag() {
    switch (GameManager::savedPlayer) {
        case 0:
        case 1:
            return "Player";
        case 2:
            return "Player2";
        case 3:
            return "Player3";
        case 4:
            return "Player4";
        case 5:
            return "Player5";
        default:
            return {};
    }
}

engine::ObjectRef FindShip() {
    std::string_view tag = ShipTag();
    // An empty tag means no ship is selected, so the search is skipped and the caller gets an
    // empty reference to test.
    return tag.empty() ? engine::ObjectRef{} : engine::FindWithTag(tag);
}

bool IsShip(std::string_view tag) {
    return tag == "Player" || tag == "Player2" || tag == "Player3" || tag == "Player4" ||
           tag == "Player5";
}

bool IsPlayerBullet(std::string_view tag) {
    return tag == "Shootable" || tag == "Player2_Bullet" || tag == "Player3_Bullet" ||
           tag == "Player4_Bullet" || tag == "Player5_Bullet";
}

float BulletDamage(std::string_view tag) {
    if (tag == "Shootable") return static_cast<float>(GameManager::damage);
    if (tag == "Player2_Bullet") return static_cast<float>(GameManager::damage1);
    if (tag == "Player3_Bullet") return static_cast<float>(GameManager::damage2);
    if (tag == "Player4_Bullet") return static_cast<float>(GameManager::damage3);
    if (tag == "Player5_Bullet") return static_cast<float>(GameManager::damage4);
    return 0;
}

bool BetweenFights() {
    // Both flags must be set. MiniBoss clears its own as soon as its countdown runs out, so this
    // turns false about a second before the mini-boss appears.
    return MiniBoss::MinibossIsdead && BossFight::bossIsdead;
}

}  // namespace fight
