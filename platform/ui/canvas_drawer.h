// Puts the shown UI trees (objects under a Canvas) into a draw list, canvases in sorting
// order and each tree depth first (later siblings on top). It lays the trees out on the
// canvas that covers the viewport (see Canvas); an object's local scale scales its whole
// subtree about its pivot (pop and shake animations). While drawing it records where the
// pressable elements ended up, which the UI input uses to find what a touch lands on.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/world.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_cache.h"
#include "platform/ui/rect_transform.h"

namespace ui {

class TextRenderer;
class Image;
class Text;
class Slider;
class Scrollbar;

// Something a touch can land on, in viewport pixels (y down), in draw order.
struct HitTarget {
    enum Kind : uint8_t { kButton, kScrollView, kSlider, kScrollbar, kBlocker };
    engine::ObjectRef object;
    engine::ObjectRef scrollView;  // the innermost scroll view around it, if any
    float x0, y0, x1, y1;          // shown rectangle, clipped by enclosing scroll views
    float unitsPerPixel;           // canvas units per pixel (drag distances)
    float viewW, viewH;            // scroll views: their own size in canvas units
    Kind kind;
};

class CanvasDrawer {
public:
    // `text` may be null: texts are then skipped (headless builds without fonts). With a
    // cache, pictures of images are textured quads.
    void Build(engine::World& world, render::DrawList& list, TextRenderer* text,
               render::SpriteCache* cache = nullptr);

    const std::vector<HitTarget>& hitTargets() const { return hits_; }
    int canvasesDrawn() const { return canvasesDrawn_; }

private:
    // Canvas units to pixels: a scale and an offset per axis (y flips).
    struct Xform {
        float sx = 1, sy = 1, tx = 0, ty = 0;
        float X(float x) const { return x * sx + tx; }
        float Y(float y) const { return y * sy + ty; }
    };
    struct Tint {
        float r = 1, g = 1, b = 1, a = 1;
    };
    void DrawNode(engine::GameObject& o, const Rect& parentRect, const Xform& parent, Tint tint,
                  engine::ObjectRef scrollView);
    void DrawImage(const Image& img, float x0, float y0, float x1, float y1, Tint tint,
                   float unitScale);
    void DrawSlider(const Slider& s, bool hasImage, float x0, float y0, float x1, float y1,
                    Tint tint, float unitScale);
    void DrawScrollbar(const Scrollbar& s, bool hasImage, float x0, float y0, float x1, float y1,
                       Tint tint, float unitScale);
    void AddHit(engine::GameObject& o, HitTarget::Kind kind, float x0, float y0, float x1, float y1,
                float unitsPerPixel, engine::ObjectRef scrollView, float viewW = 0,
                float viewH = 0);

    struct CanvasItem {
        int order;
        uint32_t sequence;
        engine::GameObject* object;
    };
    std::vector<CanvasItem> canvases_;
    std::vector<HitTarget> hits_;
    render::DrawList* list_ = nullptr;
    TextRenderer* text_ = nullptr;
    render::SpriteCache* cache_ = nullptr;
    float baseScale_ = 1;  // pixels per canvas unit without any object's scale
    Rect screen_;          // the whole canvas, in canvas units
    int canvasesDrawn_ = 0;
};

// Rounded rectangle in pixels (y down), clipped to the list's clip and extra half-planes.
void AddRoundedRect(render::DrawList& list, float x0, float y0, float x1, float y1, float radius,
                    render::Rgba8 color, const float (*planes)[3] = nullptr, int planeCount = 0);

}  // namespace ui
