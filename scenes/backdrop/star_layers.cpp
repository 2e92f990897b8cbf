#include "scenes/backdrop/star_layers.h"

#include "fight/scroll_bg.h"
#include "platform/render/sprite_renderer.h"

namespace backdrop {

namespace {
// A layer starts 15 units low; with a downward loop it runs between y = 15 and y = -15 around
// the view, which its 40-unit tile always covers.
constexpr float kStartY = -15;
constexpr float kTileSize = 40;
}  // namespace

void AddStarLayers(engine::World& w, engine::GameObject& parent, StarSpeeds speeds) {
    struct Layer {
        const char* name;
        const char* shape;
        float speed;
        int order;
    };
    for (const Layer& l : {Layer{"FarStars", "fight.stars.far", speeds.farStars, -100},
                           Layer{"MidStars", "fight.stars.mid", speeds.midStars, -99},
                           Layer{"NearStars", "fight.stars.near", speeds.nearStars, -98}}) {
        auto& o = w.CreateObject(l.name, "Untagged", &parent);
        o.SetPosition({0, kStartY, 0});
        auto& sprite = o.AddComponent<render::SpriteRenderer>();
        sprite.shape = l.shape;
        sprite.size = {kTileSize, kTileSize};
        sprite.sortingOrder = l.order;
        o.AddComponent<ScrollBg>().scrollSpeed = l.speed;
    }
}

}  // namespace backdrop
