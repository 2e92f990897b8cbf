/*
 * Answers a player bullet with an effect, a sound and perhaps a star, and switches the animation
 * off once the game is over.
 */
#include "fight/minion_script.h"

#include "fight/fight_effects.h"
#include "fight/fight_rules.h"
#include "platform/engine/game_object.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(MinionScript);

void MinionScript::Reflect(reflect::Builder<MinionScript>& b) {
    b.field("Fx_Destroy", &MinionScript::Fx_Destroy).field("Manim", &MinionScript::Manim);
}

void MinionScript::Update() {
    if (!GameManager::gameover) return;
    if (auto* anim = Manim.get()) anim->enabled = false;
}

void MinionScript::OnTriggerEnter2D(engine::GameObject& other) {
    if (!fight::IsPlayerBullet(other.tag)) return;
    fight::SpawnEffect(Fx_Destroy, gameObject(), 0.5f);
    fight::PlaySound("explosion", 0.7f);
    other.SetActive(false);
    // The star sound depends on DropStar's result, so a hit that drops none is heard as the
    // explosion alone.
    if (fight::DropStar(gameObject())) fight::PlaySound("star", 0.5f);
}
