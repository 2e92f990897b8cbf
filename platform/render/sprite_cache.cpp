/*
 * Turns a name and an on-screen size into an atlas rectangle, painting the picture on first
 * request and returning the stored entry afterwards. Get rounds the size to a step and looks up
 * the key. On a miss it rasterises the shape's mesh through the scratch list and pixel buffer, or
 * hands a bitmap to PaintBitmap; both paths end in Keep, which records the rectangle and marks the
 * atlas rows for upload. BeginFrame must run after the atlas's own, because it compares
 * generations to discard stale entries. AddPictureQuad then places the result in a draw list.
 */
#include "platform/render/sprite_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/bitmaps.h"
#include "platform/render/shape_mesh.h"
#include "platform/render/shapes.h"
#include "platform/render/software_raster.h"

namespace render {

namespace {

// Sizes in quarter octaves: a step is 2^(1/4), about 19% apart, so the quad stretches the
// nearest painted size by at most 9%.
int16_t Bucket(float pixels) {
    // 100 pixels gives log2(100) * 4 = 26.6, so step 27, which BucketPixels turns back into about
    // 107.6; 110 pixels lands on step 27 too and shares the picture. Sizes below 1 are raised to
    // 1, so the step is never negative.
    return static_cast<int16_t>(std::lround(std::log2(std::max(pixels, 1.f)) * 4));
}
float BucketPixels(int16_t b) {
    return std::exp2(static_cast<float>(b) / 4.f);
}

}  // namespace

void SpriteCache::BeginFrame() {
    painted_ = 0;
    // Entries hold atlas coordinates and are keyed by Shape or Bitmap addresses, so a change in
    // any of the three sources voids them all. Clearing here gives no atlas room back: the old
    // texels stay occupied until the atlas itself is reset.
    if (atlas_->generation() != atlasGeneration_ || Shapes::generation() != shapesGeneration_ ||
        Bitmaps::generation() != bitmapsGeneration_) {
        entries_.clear();
        atlasGeneration_ = atlas_->generation();
        shapesGeneration_ = Shapes::generation();
        bitmapsGeneration_ = Bitmaps::generation();
    }
}

const CachedPicture* SpriteCache::Get(std::string_view name, float w, float h, bool silhouette) {
    // Mirrored sprites pass negative sizes. They share the unmirrored picture, and the quad's
    // transform does the flipping.
    w = std::fabs(w);
    h = std::fabs(h);
    if (w > kMaxPixels || h > kMaxPixels || w < 0.5f || h < 0.5f) return nullptr;
    const Shape* shape = Shapes::Get(name);
    if (!shape) {
        const Bitmap* bitmap = Bitmaps::Get(name);
        // Silhouettes exist for shapes only; asking for one of a bitmap gives null.
        return bitmap && !silhouette ? PaintBitmap(*bitmap, w, h) : nullptr;
    }
    Key key{shape, Bucket(w), Bucket(h), silhouette};
    if (auto it = entries_.find(key); it != entries_.end()) return &it->second;

    // Paint it: the mesh at the step's size, one pixel of margin for the soft edges.
    const float pw = BucketPixels(key.w), ph = BucketPixels(key.h);
    const ShapeMesh* mesh = Shapes::Mesh(name, DetailForPixels(std::max(pw, ph)));
    if (!mesh || mesh->vertices.empty()) return nullptr;
    // The extra 3 texels leave 1.5 before the mesh and at least 1.5 after it. A mesh from -0.5 to
    // 0.5 at pw = 64 gets tw = 67: its left edge lands at 1.5 and its right edge at 65.5. Keep
    // receives the rectangle with these margins included, so the quad has to cover them too.
    int tw = static_cast<int>(std::ceil((mesh->max.x - mesh->min.x) * pw)) + 3;
    int th = static_cast<int>(std::ceil((mesh->max.y - mesh->min.y) * ph)) + 3;
    int ax, ay;
    if (!atlas_->Allocate(tw, th, ax, ay)) return nullptr;
    scratch_.Clear();
    scratch_.width = tw;
    scratch_.height = th;
    // Any coordinate will do here: the list is rasterised with a null atlas, where every texel
    // reads as white.
    scratch_.solidU = scratch_.solidV = 0;
    // Unit space to the picture's pixels: x from the left margin, y down from the top.
    Affine m{pw, 0, 0, -ph, (1.5f - mesh->min.x * pw), (1.5f + mesh->max.y * ph)};
    AddMesh(scratch_, *mesh, m, {1, 1, 1, 1});
    // Not opaque, so the buffer keeps coverage in its alpha byte, which the silhouette copy below
    // depends on.
    Rasterize(scratch_, nullptr, 0, pixels_, false);
    for (int y = 0; y < th; ++y) {
        uint8_t* dst = atlas_->texel(ax, ay + y);
        const uint8_t* src = pixels_.data() + static_cast<size_t>(y) * tw * 4;
        if (!silhouette) {
            std::memcpy(dst, src, static_cast<size_t>(tw) * 4);
        } else {
            // Copies alpha into all four bytes, which is premultiplied white: a texel with alpha
            // 128 becomes 128, 128, 128, 128 whatever its colour was.
            for (int x = 0; x < tw; ++x) std::memset(dst + x * 4, src[x * 4 + 3], 4);
        }
    }
    // The picture's pixel edges in unit space (inverse of m).
    return Keep(key, ax, ay, tw, th,
                {-1.5f / pw + mesh->min.x, mesh->max.y + 1.5f / ph - static_cast<float>(th) / ph},
                {-1.5f / pw + mesh->min.x + static_cast<float>(tw) / pw, mesh->max.y + 1.5f / ph});
}

// A bitmap resampled (bilinear) to the step's size, premultiplied, covering the unit square.
const CachedPicture* SpriteCache::PaintBitmap(const Bitmap& bitmap, float w, float h) {
    // The sampler below clamps coordinates but does not check the array, so the byte count has to
    // match the dimensions exactly.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.rgba.size() != static_cast<size_t>(bitmap.width) * bitmap.height * 4)
        return nullptr;
    // Looked up before allocating, so a picture already painted takes no second place in the
    // atlas.
    Key key{&bitmap, Bucket(w), Bucket(h), false};
    if (auto it = entries_.find(key); it != entries_.end()) return &it->second;
    const int tw = std::max(1, static_cast<int>(std::lround(BucketPixels(key.w))));
    const int th = std::max(1, static_cast<int>(std::lround(BucketPixels(key.h))));
    int ax, ay;
    if (!atlas_->Allocate(tw, th, ax, ay)) return nullptr;
    // Clamping repeats the border texels, since the four samples can reach one texel beyond the
    // bitmap on any side.
    auto texel = [&](int x, int y, int c) {
        x = std::clamp(x, 0, bitmap.width - 1);
        y = std::clamp(y, 0, bitmap.height - 1);
        return static_cast<float>(bitmap.rgba[(static_cast<size_t>(y) * bitmap.width + x) * 4 + c]);
    };
    const float sx = static_cast<float>(bitmap.width) / static_cast<float>(tw);
    const float sy = static_cast<float>(bitmap.height) / static_cast<float>(th);
    for (int y = 0; y < th; ++y) {
        uint8_t* dst = atlas_->texel(ax, ay + y);
        // Maps texel centre to texel centre. Shrinking 4 rows to 2 gives sy = 2, so row 0 samples
        // at 0.5, halfway between source rows 0 and 1. Enlarging 2 rows to 4 gives -0.25 for row
        // 0; floor makes that row -1, and clamping turns it into row 0.
        const float fy = (static_cast<float>(y) + 0.5f) * sy - 0.5f;
        const int y0 = static_cast<int>(std::floor(fy));
        const float ty = fy - static_cast<float>(y0);
        for (int x = 0; x < tw; ++x) {
            const float fx = (static_cast<float>(x) + 0.5f) * sx - 0.5f;
            const int x0 = static_cast<int>(std::floor(fx));
            const float tx = fx - static_cast<float>(x0);
            float px[4];
            for (int c = 0; c < 4; ++c) {
                const float top = texel(x0, y0, c) * (1 - tx) + texel(x0 + 1, y0, c) * tx;
                const float bottom =
                    texel(x0, y0 + 1, c) * (1 - tx) + texel(x0 + 1, y0 + 1, c) * tx;
                px[c] = top * (1 - ty) + bottom * ty;
            }
            // Colour is blended as stored and multiplied by the blended alpha afterwards: colour
            // 200 at alpha 128 is written as 100.
            const float alpha = px[3] / 255.f;
            for (int c = 0; c < 3; ++c)
                dst[x * 4 + c] = static_cast<uint8_t>(std::lround(px[c] * alpha));
            dst[x * 4 + 3] = static_cast<uint8_t>(std::lround(px[3]));
        }
    }
    return Keep(key, ax, ay, tw, th, {-0.5f, -0.5f}, {0.5f, 0.5f});
}

// Enters a picture just painted into the atlas at (ax, ay), tw x th texels, whose edges lie at
// `min` and `max` in unit space.
const CachedPicture* SpriteCache::Keep(const Key& key, int ax, int ay, int tw, int th,
                                       engine::Vec2 min, engine::Vec2 max) {
    atlas_->MarkDirty(ay, ay + th);
    ++painted_;
    ++paintedTotal_;
    const float inv = 1.f / static_cast<float>(atlas_->size());
    CachedPicture pic;
    pic.u0 = static_cast<float>(ax) * inv;
    pic.v0 = static_cast<float>(ay) * inv;
    pic.u1 = static_cast<float>(ax + tw) * inv;
    pic.v1 = static_cast<float>(ay + th) * inv;
    pic.min = min;
    pic.max = max;
    // The returned pointer survives later insertions, because unordered_map does not move its
    // elements when it rehashes. It is void once BeginFrame clears the map, so callers must not
    // hold it across frames.
    return &entries_.emplace(key, pic).first->second;
}

void AddPictureQuad(DrawList& list, const TextureAtlas&, const CachedPicture& pic, const Affine& m,
                    Rgba8 color, const float (*planes)[3], int planeCount) {
    auto corner = [&](float ux, float uy, float u, float v) {
        return DrawVertex{m.a * ux + m.b * uy + m.tx, m.c * ux + m.d * uy + m.ty, u, v, color};
    };
    // Corners run from top left around to bottom left. Unit space has y up while atlas rows run
    // down, so max.y pairs with v0.
    DrawVertex q[4] = {
        corner(pic.min.x, pic.max.y, pic.u0, pic.v0), corner(pic.max.x, pic.max.y, pic.u1, pic.v0),
        corner(pic.max.x, pic.min.y, pic.u1, pic.v1), corner(pic.min.x, pic.min.y, pic.u0, pic.v1)};
    if (planeCount > 0 || list.clipping()) {
        list.AddClippedPolygon(q, 4, planes, planeCount);
        return;
    }
    // Taken before the vertices are appended, so the indices point at this quad's own corners.
    auto base = static_cast<uint32_t>(list.vertices.size());
    for (const DrawVertex& v : q) list.vertices.push_back(v);
    list.AddTriangle(base, base + 1, base + 2);
    list.AddTriangle(base, base + 2, base + 3);
}

}  // namespace render
