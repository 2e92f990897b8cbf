// The fight's part of the pooled star: its star-magnet behaviour. The arena makes the star
// (tag, body, collider, sprite, edge removal) and calls this hook at the end of each copy.
#include "fight/magnet_script.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody2d.h"
#include "scenes/gameplay/arena_templates.h"
#include "scenes/gameplay/fight_content.h"
#include "scenes/tuning/fight_tuning.h"

namespace {

// Dropped stars fall gently until the magnet draws them.
void StarBehaviour(engine::GameObject& star) {
    if (auto* rb = star.GetComponent<physics::Rigidbody2D>())
        rb->gravityScale = fight_tuning::kStarGravity;
    fight_content::OnLayer(star, fight_content::layer::kPickup);
    star.AddComponent<MagnetScript>();
}

[[maybe_unused]] const bool hooked = [] {
    arena::starBehaviour = &StarBehaviour;
    return true;
}();

}  // namespace
