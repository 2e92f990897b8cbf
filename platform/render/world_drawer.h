// Puts the shown sprites and particles of a world into a draw list, through the main camera,
// in sorting order (ties in creation order). Moving bodies are drawn between their last two
// physics steps.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/world.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_draw.h"
#include "platform/render/sprite_cache.h"

namespace render {

class ParticleSystem;
class SpriteRenderer;

class WorldDrawer {
public:
    // Appends the world's sprites and particles; sets the list's background colour from the
    // camera. Without a camera nothing of the world is drawn. With a cache, pictures are
    // textured quads; without one (or when too large) they are triangles.
    void Build(engine::World& world, DrawList& list, SpriteCache* cache = nullptr);

    int spritesDrawn() const { return spritesDrawn_; }
    int particlesDrawn() const { return particlesDrawn_; }

private:
    struct Item {
        int order;
        uint32_t sequence;
        engine::Component* component;
        bool particles;
    };
    void DrawSprite(const SpriteRenderer& s, DrawList& list);
    void DrawParticles(const ParticleSystem& p, DrawList& list);

    std::vector<Item> items_;
    SpriteCache* cache_ = nullptr;
    // Camera mapping of this frame: screen = centre + (world - camera) * ppu (y flipped).
    float ppu_ = 1, camX_ = 0, camY_ = 0, halfW_ = 0, halfH_ = 0;
    // Moving bodies are drawn between their last two physics steps (step_interpolation.h).
    int64_t latestStep_ = 0;
    float stepFraction_ = 0;
    int spritesDrawn_ = 0, particlesDrawn_ = 0;
};

}  // namespace render
