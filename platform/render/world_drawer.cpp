/*
 * Turns a world into the draw list of one frame. Build stores the camera mapping and the step
 * fraction in members, gathers visible sprites and particle systems into one sorted list, and
 * hands its items to DrawSprite or DrawParticles, which read those members. Both ask the picture
 * cache first, since a hit costs a single quad, and fall back to mesh triangles when there is no
 * cache or it gives nothing.
 */
#include "platform/render/world_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/step_interpolation.h"

namespace render {

void WorldDrawer::Build(engine::World& world, DrawList& list, SpriteCache* cache) {
    spritesDrawn_ = particlesDrawn_ = 0;
    cache_ = cache;
    Camera* cam = Camera::main();
    if (!cam || list.height <= 0 || list.width <= 0) return;
    list.background = cam->background;
    // Set before the camera's own offset is taken: camera and objects have to be shifted by the
    // same fraction, or a body the camera follows would shake against the view.
    latestStep_ = world.fixedStepCount();
    stepFraction_ = world.fixedStepFraction();
    engine::Vec3 cp = cam->gameObject().position() +
                      StepDrawOffset(cam->gameObject(), latestStep_, stepFraction_);
    float ortho = cam->orthographicSize > 1e-4f ? cam->orthographicSize : 1e-4f;
    // orthographicSize is half the view's height in world units: 5 on a list 1000 pixels high
    // gives 1000 / 10 = 100 pixels a unit. The lower bound above keeps a zero or negative size
    // from dividing by zero or turning the picture over.
    ppu_ = static_cast<float>(list.height) / (2 * ortho);
    camX_ = cp.x;
    camY_ = cp.y;
    halfW_ = static_cast<float>(list.width) * 0.5f;
    halfH_ = static_cast<float>(list.height) * 0.5f;

    items_.clear();
    for (engine::Component* c : world.OfClass<SpriteRenderer>()) {
        if (!c || !c->enabled) continue;
        auto* s = static_cast<SpriteRenderer*>(c);
        if (s->gameObject().activeInHierarchy() && !s->shape.empty())
            items_.push_back({s->sortingOrder, c->creationRank(), c, false});
    }
    for (engine::Component* c : world.OfClass<ParticleSystem>()) {
        if (!c || !c->enabled) continue;
        auto* p = static_cast<ParticleSystem*>(c);
        if (p->gameObject().activeInHierarchy() && !p->particles().empty())
            items_.push_back({p->sortingOrder, c->creationRank(), c, true});
    }
    // std::sort does not keep equal items in place, so the creation rank decides ties; without it,
    // overlapping sprites of one order could swap from frame to frame.
    std::sort(items_.begin(), items_.end(), [](const Item& x, const Item& y) {
        return x.order != y.order ? x.order < y.order : x.sequence < y.sequence;
    });
    for (const Item& it : items_) {
        if (it.particles)
            DrawParticles(*static_cast<ParticleSystem*>(it.component), list);
        else
            DrawSprite(*static_cast<SpriteRenderer*>(it.component), list);
    }
}

namespace {

// Tint and flash in one premultiplied colour for a picture quad.
Rgba8 QuadColor(engine::Color tint, bool additive) {
    return Premultiply(tint, additive);
}

}  // namespace

void WorldDrawer::DrawSprite(const SpriteRenderer& s, DrawList& list) {
    const engine::GameObject& o = s.gameObject();
    engine::Vec3 p = o.position() + StepDrawOffset(o, latestStep_, stepFraction_);
    engine::Vec3 scale = o.lossyScale();
    float sx = s.size.x * scale.x * ppu_, sy = s.size.y * scale.y * ppu_;
    float extent = std::max(std::fabs(sx), std::fabs(sy));
    if (extent < 0.25f) return;
    float sx0 = halfW_ + (p.x - camX_) * ppu_, sy0 = halfH_ - (p.y - camY_) * ppu_;
    // Off screen: skip. Pictures stay within about a unit square's diagonal of their middle.
    float reach = extent * 1.5f + 2;
    // The test uses the longer side whatever the rotation: a 100 pixel sprite has a reach of 152,
    // well beyond its half diagonal of about 71.
    if (sx0 + reach < 0 || sx0 - reach > static_cast<float>(list.width) || sy0 + reach < 0 ||
        sy0 - reach > static_cast<float>(list.height))
        return;
    float r = o.rotation() * engine::kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    // A rotation with the y row negated, as shapes have y up and the screen has y down: at 0
    // degrees the shape's up axis becomes -sy.
    Affine m{cs * sx, -sn * sy, -sn * sx, -cs * sy, sx0, sy0};
    if (cache_) {
        if (const CachedPicture* pic = cache_->Get(s.shape, sx, sy)) {
            AddPictureQuad(list, cache_->atlas(), *pic, m, QuadColor(s.color, s.additive));
            // The white mask goes in after the picture so it lies over it. Its alpha is scaled by
            // the sprite's own, so a half transparent sprite at flash 0.5 gets a mask of 0.25.
            if (s.flash > 0.004f)
                if (const CachedPicture* mask = cache_->Get(s.shape, sx, sy, true))
                    AddPictureQuad(list, cache_->atlas(), *mask, m,
                                   Premultiply({1, 1, 1, s.flash * s.color.a}, false));
            ++spritesDrawn_;
            return;
        }
    }
    const ShapeMesh* mesh = Shapes::Mesh(s.shape, DetailForPixels(extent));
    if (!mesh || mesh->vertices.empty()) return;
    AddMeshVisibleParts(list, *mesh, m, s.color, s.flash, s.additive);
    ++spritesDrawn_;
}

void WorldDrawer::DrawParticles(const ParticleSystem& ps, DrawList& list) {
    const ParticleSettings& st = ps.settings;
    // Meshes found so far, by detail level: particles of one level share a single lookup.
    const ShapeMesh* meshes[kDetailLevels] = {};
    const char* shape = Shapes::Get(st.shape) ? st.shape.c_str() : "glow";
    for (const Particle& pt : ps.particles()) {
        // A particle without a lifetime counts as finished and takes the end size and colour,
        // which also avoids dividing by zero.
        float t = pt.lifetime > 0 ? engine::Clamp01(pt.age / pt.lifetime) : 1.f;
        float size = engine::Lerp(st.sizeStart, st.sizeEnd, t) * ppu_;
        if (size <= 0.25f) continue;
        float x = halfW_ + (pt.position.x - camX_) * ppu_;
        float y = halfH_ - (pt.position.y - camY_) * ppu_;
        float reach = size * 1.5f + 2;
        if (x + reach < 0 || x - reach > static_cast<float>(list.width) || y + reach < 0 ||
            y - reach > static_cast<float>(list.height))
            continue;
        // Particles fly nose first; resting ones keep their own spin.
        float speed2 = pt.velocity.x * pt.velocity.x + pt.velocity.y * pt.velocity.y;
        float cs, sn;
        if (speed2 > 1e-4f) {
            float inv = 1.f / std::sqrt(speed2);
            // Flying right, velocity (1, 0) gives cos 0 and sin -1, a turn of -90 degrees from up.
            // Taking both from the velocity saves the trigonometry.
            cs = pt.velocity.y * inv;   // cos of the facing (0 degrees faces +y)
            sn = -pt.velocity.x * inv;  // sin of the facing
        } else {
            float r = pt.rotation * engine::kDegToRad;
            cs = std::cos(r);
            sn = std::sin(r);
        }
        Affine m{cs * size, -sn * size, -sn * size, -cs * size, x, y};
        engine::Color c = engine::Lerp(st.colorStart, st.colorEnd, t);
        if (cache_)
            if (const CachedPicture* pic = cache_->Get(shape, size, size)) {
                AddPictureQuad(list, cache_->atlas(), *pic, m, Premultiply(c, st.additive));
                ++particlesDrawn_;
                continue;
            }
        int detail = DetailForPixels(size);
        // A reference to the slot, so the mesh found below stays there for the next particle of
        // this level.
        const ShapeMesh*& mesh = meshes[detail];
        if (!mesh) mesh = Shapes::Mesh(shape, detail);
        if (!mesh || mesh->vertices.empty()) continue;
        AddMesh(list, *mesh, m, c, 0, st.additive);
        ++particlesDrawn_;
    }
}

}  // namespace render
