// Pictures of shapes painted once into the texture atlas at the size they are shown, so a
// sprite or a particle draws as one textured quad however many curves its shape has (a
// software rasteriser pays for every triangle). Sizes are kept in steps of about 9%; the quad
// scales the nearest step. Pictures larger than kMaxPixels draw as triangles instead.
// Bitmaps (render/bitmaps.h) are painted the same way, resampled to the step's size.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/mesh_draw.h"
#include "platform/render/texture_atlas.h"

namespace render {

struct Shape;
struct Bitmap;

struct CachedPicture {
    float u0, v0, u1, v1;   // atlas rectangle
    engine::Vec2 min, max;  // the unit-space rectangle it covers (shape units, y up)
};

class SpriteCache {
public:
    static constexpr float kMaxPixels = 320;

    explicit SpriteCache(TextureAtlas& atlas) : atlas_(&atlas) {}

    // The picture of the named shape for a unit square of w x h pixels; `silhouette` gives
    // its coverage in white (for hit flashes). Null when unknown, too large or no room.
    const CachedPicture* Get(std::string_view shape, float w, float h, bool silhouette = false);

    size_t size() const { return entries_.size(); }
    const TextureAtlas& atlas() const { return *atlas_; }
    int paintedThisFrame() const { return painted_; }
    uint64_t paintedTotal() const { return paintedTotal_; }
    // Once per frame, after the atlas's BeginFrame.
    void BeginFrame();

private:
    struct Key {
        const void* shape;  // a Shape or a Bitmap
        int16_t w, h;
        bool silhouette;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.shape) ^ (static_cast<size_t>(k.w) << 1) ^
                   (static_cast<size_t>(k.h) << 17) ^ (k.silhouette ? 0x9E3779B9u : 0);
        }
    };
    const CachedPicture* PaintBitmap(const Bitmap& bitmap, float w, float h);
    const CachedPicture* Keep(const Key& key, int ax, int ay, int tw, int th, engine::Vec2 min,
                              engine::Vec2 max);
    TextureAtlas* atlas_;
    std::unordered_map<Key, CachedPicture, KeyHash> entries_;
    uint64_t atlasGeneration_ = 0, shapesGeneration_ = 0, bitmapsGeneration_ = 0;
    int painted_ = 0;
    uint64_t paintedTotal_ = 0;
    DrawList scratch_;
    std::vector<uint8_t> pixels_;
};

// Appends a cached picture as a quad through the sprite's transform (unit square to pixels),
// clipped by the list's clip and extra half-planes.
void AddPictureQuad(DrawList& list, const TextureAtlas& atlas, const CachedPicture& pic,
                    const Affine& m, Rgba8 color, const float (*planes)[3] = nullptr,
                    int planeCount = 0);

}  // namespace render
