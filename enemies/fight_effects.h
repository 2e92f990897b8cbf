// Small pieces every fight object uses: effects that remove themselves, sounds by clip name,
// the hit flash, and dropping a star from the shared pool.
#pragma once

#include <string_view>

#include "platform/engine/component.h"

namespace fight {

// Makes `effect` at the object's position and rotation and removes it `lifetime` s later.
engine::ObjectRef SpawnEffect(const engine::Template* effect, const engine::GameObject& at,
                              float lifetime);
// Plays a clip of the clip library by name ("explosion", "enemy_shot", ...); an unknown clip
// is silence. Goes through the fight's audio player when the scene has one, so the sound
// level applies.
void PlaySound(std::string_view clip, float volume = 1);
// Flashes every sprite of the object and its children white for a moment (softer when the
// player chose calm flashes).
void FlashSprites(engine::GameObject& o);
// Takes a free "Star" from the shared pool and shows it at the object's position and
// rotation, at rest (a reused star would keep the speed it had when it was taken). Returns
// false when the pool gives none.
bool DropStar(const engine::GameObject& at);

}  // namespace fight
