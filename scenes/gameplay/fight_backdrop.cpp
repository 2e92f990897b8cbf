// The backdrop: three starfield layers scrolling down at different speeds (parallax), two
// nebula tiles that leapfrog sideways with the camera, and a slowly turning ringed planet.
#include "fight/background.h"
#include "fight/rotate.h"
#include "platform/engine/world.h"
#include "scenes/backdrop/star_layers.h"
#include "scenes/gameplay/fight_content.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/tuning/fight_tuning.h"

namespace fight_content {

namespace T = fight_tuning;

void BuildBackdrop(GameplayScene& scene) {
    engine::World& w = *scene.world;
    auto& root = w.CreateObject("Backdrop");

    backdrop::AddStarLayers(w, root, {T::kFarStarsSpeed, T::kMidStarsSpeed, T::kNearStarsSpeed});
    for (int i = 0; i < 2; ++i) {
        auto& tile = w.CreateObject("Nebula", "Untagged", &root);
        tile.SetPosition({(static_cast<float>(i) - 0.5f) * T::kNebulaWidth, 1.5f, 0});
        Sprite(tile, "fight.nebula", {T::kNebulaWidth, T::kNebulaWidth}, -101);
        tile.AddComponent<Background>();
    }
    auto& planet = w.CreateObject("Planet", "Untagged", &root);
    planet.SetPosition({1.7f, 3.2f, 0});
    Sprite(planet, "fight.planet", {2.2f, 2.2f}, -97, {1, 1, 1, 0.8f});
    planet.AddComponent<Rotate>().rotation = T::kPlanetSpin;
}

}  // namespace fight_content
