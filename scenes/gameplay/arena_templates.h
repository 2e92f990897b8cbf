// Templates of the arena: the five ships' bullets, the pooled star, and the effects the ships
// and bullets make.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/template.h"

namespace engine {
class GameObject;
}
namespace render {
struct ParticleSettings;
}

namespace arena {

// The bullet of ship 1 to 5 (tag "Shootable", "Player2_Bullet" ... "Player5_Bullet").
const engine::Template& BulletTemplate(int ship);

// The star pickup of the "Star" pool item. The arena gives it its tag, a dynamic body, a trigger
// collider, its sprite and its removal at the play-area edge; the fight gives it its behaviour
// by setting `starBehaviour` from a static initializer in scenes/gameplay/fight_templates.cpp
// (for example: add its MagnetScript, set its fall). The hook runs at the end of each copy's
// build, before the copy's creation work, so it may also change the arena's settings.
const engine::Template& StarTemplate();
inline void (*starBehaviour)(engine::GameObject& star) = nullptr;

// The burst the effects are made of, also the fight's: `count` sparks flying out at a quarter
// of `speedMax` up to `speedMax`, shrinking from `size` to 15% of it while `from` turns to `to`.
render::ParticleSettings Burst(int count, float speedMax, float lifetime, float size,
                               engine::Color from, engine::Color to);

// Effects, each removed by whoever makes it after its own delay.
const engine::Template& StarTakenFx();      // a star taken by the ship
const engine::Template& GemTakenFx();       // a gem taken
const engine::Template& PowerTakenFx();     // a power-up taken
const engine::Template& ShipExplosionFx();  // the ship dies
const engine::Template& ShipHitSparksFx();  // the ship is hit
const engine::Template& BulletHitFx();      // a bullet strikes the mini-boss or the boss
const engine::Template& BossBlastFx();      // the boss is finished
const engine::Template& MiniBossBlastFx();  // the mini-boss is finished

// Synthesizes the ships' sounds "shot" and "hit" unless the clip library already has them.
void MakeShipSounds();

}  // namespace arena
