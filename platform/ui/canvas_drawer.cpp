/*
 * Turns the canvas trees of a world into triangles in a draw list and records hit targets in the
 * same walk, so the picture and the touch areas come from one layout. Build sorts the outermost
 * canvases, and DrawNode recurses from parent to child, handing down the parent's rectangle, a
 * scale-and-offset transform, a tint and the enclosing scroll view. The clip is state held in the
 * list: a node narrows it for its children and puts it back afterwards. Later drawing lies on top,
 * and the hit list keeps that same order.
 */
#include "platform/ui/canvas_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/render/mesh_draw.h"
#include "platform/render/shape_mesh.h"
#include "platform/render/shapes.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_renderer.h"
#include "platform/ui/widgets.h"

namespace ui {

namespace {

constexpr float kPanelCorner = 22;  // canvas units: corner radius of plain panels
constexpr float kPi = 3.14159265f;

// Names that mean a filled rectangle when neither the cache nor a shape mesh supplies a picture.
bool IsPlainRect(const std::string& sprite) {
    return sprite.empty() || sprite == "rect" || sprite == "solid" || sprite == "white";
}

// Whether the canvas above is enabled is not asked: under a disabled outermost canvas, a nested
// one is not drawn on its own.
bool HasCanvasAbove(const engine::GameObject& o) {
    for (engine::GameObject* p = o.parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

// Half-planes (a x + b y + c >= 0, pixels, y down) keeping the part of a wedge that starts at
// `from` and turns clockwise by `sweep` (both radians from straight up, sweep <= pi).
int WedgePlanes(float cx, float cy, float from, float sweep, float (*out)[3]) {
    float d0x = std::sin(from), d0y = -std::cos(from);
    float d1x = std::sin(from + sweep), d1y = -std::cos(from + sweep);
    // Clockwise of the start ray, counter-clockwise of the end ray (y down).
    float n0x = -d0y, n0y = d0x;
    float n1x = d1y, n1y = -d1x;
    // The third term makes each line pass through the centre. With `from` 0 and `sweep` pi/2 the
    // normals are (1, 0) and (0, -1), which keeps x >= cx and y <= cy, the top right quarter. Two
    // half-planes can only intersect in a wedge of up to pi, hence the limit.
    out[0][0] = n0x, out[0][1] = n0y, out[0][2] = -(n0x * cx + n0y * cy);
    out[1][0] = n1x, out[1][1] = n1y, out[1][2] = -(n1x * cx + n1y * cy);
    return 2;
}

}  // namespace

// Builds the shape from a solid body, corner fans and a rim that fades to all zeros, so `color`
// has to be premultiplied. `planes` may cut the shape further, on top of the list's own clip.
void AddRoundedRect(render::DrawList& list, float x0, float y0, float x1, float y1, float radius,
                    render::Rgba8 color, const float (*planes)[3], int planeCount) {
    if (x1 <= x0 || y1 <= y0) return;
    // Axis-aligned pieces with a one-pixel soft rim: a software rasteriser fills big
    // rectangles fast, and long thin fan slices slowly.
    constexpr float e = 0.5f;  // half the rim: the solid part stops half a pixel inside
    // At most half the shorter side, or opposite corners would overlap: a 40 x 10 box asking for
    // 22 gets 5, which makes its ends half circles.
    radius = std::clamp(radius, 0.f, std::min(x1 - x0, y1 - y0) * 0.5f);
    // Taking e off both the radius and the box leaves the corner centres in place. With x0 = 10
    // and radius 8, r is 7.5 and the centre 18; the solid part ends at 10.5 and the rim fades out
    // at 9.5, half a pixel either side of the true edge.
    float r = std::max(0.f, radius - e);
    float bx0 = x0 + e, by0 = y0 + e, bx1 = x1 - e, by1 = y1 - e;
    // A box of one pixel or less in either direction has no solid part left and draws nothing.
    if (bx1 <= bx0 || by1 <= by0) return;
    const bool clipped = planeCount > 0 || list.clipping();
    const float su = list.solidU, sv = list.solidV;
    const render::Rgba8 clear{0, 0, 0, 0};
    auto poly = [&](std::initializer_list<render::DrawVertex> v) {
        if (clipped) {
            list.AddClippedPolygon(v.begin(), static_cast<int>(v.size()), planes, planeCount);
            return;
        }
        // A fan about the first vertex, so each piece must be convex: four vertices give triangles
        // 0-1-2 and 0-2-3. `base` is read before the vertices are added because indices count from
        // the start of the whole list.
        auto base = static_cast<uint32_t>(list.vertices.size());
        for (const auto& p : v) list.vertices.push_back(p);
        for (uint32_t i = 1; i + 1 < v.size(); ++i) list.AddTriangle(base, base + i, base + i + 1);
    };
    auto V = [&](float x, float y, render::Rgba8 c) { return render::DrawVertex{x, y, su, sv, c}; };
    // The body: a middle column and two side columns between the corners.
    poly({V(bx0 + r, by0, color), V(bx1 - r, by0, color), V(bx1 - r, by1, color),
          V(bx0 + r, by1, color)});
    // With r at 0 the side columns would have no width; the body already covers the box.
    if (r > 0) {
        poly({V(bx0, by0 + r, color), V(bx0 + r, by0 + r, color), V(bx0 + r, by1 - r, color),
              V(bx0, by1 - r, color)});
        poly({V(bx1 - r, by0 + r, color), V(bx1, by0 + r, color), V(bx1, by1 - r, color),
              V(bx1 - r, by1 - r, color)});
    }
    // Corners clockwise on screen (y down) from the top-left, and the rim along the outline.
    int seg = std::clamp(static_cast<int>(radius / 3), 2, 8);
    const float cxs[4] = {bx0 + r, bx1 - r, bx1 - r, bx0 + r};
    const float cys[4] = {by0 + r, by0 + r, by1 - r, by1 - r};
    // The last outline point, kept as its normal and corner centre, lets each new point be joined
    // to it; the first one is kept to close the loop at the end.
    float prevNx = 0, prevNy = 0, prevCx = 0, prevCy = 0, firstNx = 0, firstNy = 0;
    bool first = true;
    auto rim = [&](float ax, float ay, float anx, float any, float bx, float by, float bnx,
                   float bny) {
        poly({V(ax + anx * r, ay + any * r, color), V(bx + bnx * r, by + bny * r, color),
              V(bx + bnx * (r + 1), by + bny * (r + 1), clear),
              V(ax + anx * (r + 1), ay + any * (r + 1), clear)});
    };
    for (int corner = 0; corner < 4; ++corner) {
        // Corner 0 starts at pi, pointing left, and a quarter turn on points up: with y down,
        // growing angles turn clockwise on screen.
        float start = kPi + static_cast<float>(corner) * kPi * 0.5f;
        float cx = cxs[corner], cy = cys[corner];
        for (int i = 0; i <= seg; ++i) {
            // i runs up to seg inclusive so that a corner ends exactly where the straight side
            // begins. A radius of 12 gives seg 4, hence steps of pi/8 and five points per corner.
            float a = start + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(seg);
            float nx = std::cos(a), ny = std::sin(a);
            if (first) {
                firstNx = nx, firstNy = ny;
                first = false;
            } else {
                // At i == 0 the previous point belongs to the corner before and has another
                // centre, so there is no fan slice yet. The rim is still drawn then, and that
                // piece is the straight side between the two corners.
                if (r > 0 && i > 0)
                    poly({V(cx, cy, color), V(cx + prevNx * r, cy + prevNy * r, color),
                          V(cx + nx * r, cy + ny * r, color)});
                rim(prevCx, prevCy, prevNx, prevNy, cx, cy, nx, ny);
            }
            prevNx = nx, prevNy = ny, prevCx = cx, prevCy = cy;
        }
    }
    // The last corner ends pointing left at the bottom, so this closing piece is the rim of the
    // left side.
    rim(prevCx, prevCy, prevNx, prevNy, cxs[0], cys[0], firstNx, firstNy);
}

void CanvasDrawer::Build(engine::World& world, render::DrawList& list, TextRenderer* text,
                         render::SpriteCache* cache) {
    cache_ = cache;
    hits_.clear();
    canvases_.clear();
    canvasesDrawn_ = 0;
    list_ = &list;
    // Text that is not loaded counts as none, and DrawNode then skips Text components.
    text_ = text && text->loaded() ? text : nullptr;
    for (engine::Component* c : world.OfClass<Canvas>()) {
        auto* canvas = static_cast<Canvas*>(c);
        if (!canvas || !canvas->enabled || !canvas->gameObject().activeInHierarchy()) continue;
        if (HasCanvasAbove(canvas->gameObject())) continue;  // drawn with its outer tree
        canvases_.push_back({canvas->sortingOrder, c->creationRank(), &canvas->gameObject()});
    }
    // std::sort is not stable, so canvases of equal order are told apart by creation rank; without
    // it their stacking could change between frames.
    std::sort(canvases_.begin(), canvases_.end(), [](const CanvasItem& a, const CanvasItem& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    // The canvas covers the list; its children are laid out in the screen's safe area.
    const float s = Canvas::ScaleForScreen(list.width, list.height);
    // Canvas y grows upward and pixel y downward, hence the negative scale and the offset of the
    // list's height: at scale 1 on a height of 2400, canvas y 2400 lands on pixel row 0.
    const Xform root{s, -s, 0, static_cast<float>(list.height)};
    const engine::Vec2 size = Canvas::SizeForScreen(list.width, list.height);
    screen_ = {0, 0, size.x, size.y};
    Rect safe = screen_;
    // SafeRect reads engine::Screen, so its margins fit only a list of the screen's own size; a
    // list of another size lays out on the whole canvas.
    if (list.width == engine::Screen::width && list.height == engine::Screen::height)
        safe = Canvas::SafeRect();
    baseScale_ = s;
    for (const CanvasItem& item : canvases_) {
        list.SetClip({});
        for (const engine::ObjectRef& child : item.object->children())
            if (engine::GameObject* ch = child.get()) DrawNode(*ch, safe, root, Tint{}, {});
        ++canvasesDrawn_;
    }
    list.SetClip({});
}

// Cuts the target to the current clip, so the part of an element scrolled out of view cannot be
// hit, and one wholly outside adds nothing. The order of calls is the stacking order, so a node
// must add its own targets before its children add theirs.
void CanvasDrawer::AddHit(engine::GameObject& o, HitTarget::Kind kind, float x0, float y0, float x1,
                          float y1, float unitsPerPixel, engine::ObjectRef scrollView, float viewW,
                          float viewH) {
    const render::ClipRect& c = list_->clip();
    float cx0 = std::max(x0, c.x0), cy0 = std::max(y0, c.y0);
    float cx1 = std::min(x1, c.x1), cy1 = std::min(y1, c.y1);
    if (cx1 <= cx0 || cy1 <= cy0) return;
    hits_.push_back({o.ref(), scrollView, cx0, cy0, cx1, cy1, unitsPerPixel, viewW, viewH, kind});
}

// Lays out one object in its parent's rectangle, draws its own widgets, adds its targets, then
// visits its children, which therefore lie on top of it. An inactive object ends the walk for its
// whole subtree; one without a RectTransform takes over its parent's rectangle.
void CanvasDrawer::DrawNode(engine::GameObject& o, const Rect& parentRect, const Xform& parent,
                            Tint tint, engine::ObjectRef scrollView) {
    if (!o.activeSelf()) return;
    auto* rt = o.GetComponent<RectTransform>();
    Rect r = rt ? rt->LayoutIn(parentRect) : parentRect;

    // The object's scale (and a pressed button's dip) scales its subtree about its pivot.
    engine::Vec3 ls = o.localScale();
    float scaleX = ls.x, scaleY = ls.y;
    auto* button = o.GetComponent<Button>();
    // The changed tint and scale are handed on to the children, so a button's label dims and dips
    // with it. Not being interactable takes precedence over being pressed.
    if (button && button->enabled) {
        if (!button->interactable) {
            tint = {tint.r * 0.55f, tint.g * 0.55f, tint.b * 0.6f, tint.a * 0.7f};
        } else if (button->pressed) {
            tint = {tint.r * 0.78f, tint.g * 0.78f, tint.b * 0.78f, tint.a};
            scaleX *= 0.95f;
            scaleY *= 0.95f;
        }
    }
    Xform x = parent;
    if (scaleX != 1 || scaleY != 1) {
        float pvx = rt ? rt->pivot.x : 0.5f, pvy = rt ? rt->pivot.y : 0.5f;
        float px = r.x + r.w * pvx, py = r.y + r.h * pvy;
        // Chosen so that the pivot maps to the same pixel as before. With a parent scale of 1, no
        // offset, a pivot at 540 and a scale of 0.95, tx is 27: 540 stays at 540, while an edge at
        // 440 moves to 445.
        x.tx = parent.tx + parent.sx * (px - scaleX * px);
        x.ty = parent.ty + parent.sy * (py - scaleY * py);
        x.sx = parent.sx * scaleX;
        x.sy = parent.sy * scaleY;
    }
    float x0 = x.X(r.x), x1 = x.X(r.x + r.w);
    // The top edge in canvas units, r.y + r.h, is the smaller pixel y. A negative local scale
    // reverses the ends, and the swaps below restore x0 <= x1 and y0 <= y1.
    float y0 = x.Y(r.y + r.h), y1 = x.Y(r.y);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    const float unitScale = std::fabs(x.sy);  // pixels per canvas unit here
    // An object scaled to nothing would divide by zero, so it reports one unit per pixel.
    const float upp = unitScale > 0 ? 1.f / unitScale : 1.f;

    // Inside a scroll view most of the content lies outside its clip: such an element draws
    // nothing of its own (its children, which may stick out, are still visited); one wholly
    // inside it draws its picture without cutting every triangle against the clip.
    const render::ClipRect clip = list_->clip();
    const bool clipped = list_->clipping();
    const bool clippedAway =
        clipped && (x1 <= clip.x0 || x0 >= clip.x1 || y1 <= clip.y0 || y0 >= clip.y1);
    // The pixel of margin leaves room for the soft rim of AddRoundedRect, which reaches half a
    // pixel past the box.
    const bool wellInside =
        clipped && x0 >= clip.x0 + 1 && x1 <= clip.x1 - 1 && y0 >= clip.y0 + 1 && y1 <= clip.y1 - 1;
    if (wellInside) list_->SetClip({});

    auto* img = o.GetComponent<Image>();
    bool hasImage = img && img->enabled;
    // A shade's picture (and the touches it holds back) reaches every edge of the screen.
    float ix0 = x0, iy0 = y0, ix1 = x1, iy1 = y1;
    if (rt && rt->fillsScreen) {
        // Only the image and its blocking target grow to the screen; the text, a button's target
        // and the children's layout keep the object's own box.
        ix0 = x.X(screen_.x), ix1 = x.X(screen_.x + screen_.w);
        iy0 = x.Y(screen_.y + screen_.h), iy1 = x.Y(screen_.y);
        if (ix0 > ix1) std::swap(ix0, ix1);
        if (iy0 > iy1) std::swap(iy0, iy1);
    }
    if (hasImage && !clippedAway) DrawImage(*img, ix0, iy0, ix1, iy1, tint, unitScale);
    if (auto* slider = o.GetComponent<Slider>(); slider && slider->enabled) {
        if (!clippedAway) DrawSlider(*slider, hasImage, x0, y0, x1, y1, tint, unitScale);
        if (slider->interactable) AddHit(o, HitTarget::kSlider, x0, y0, x1, y1, upp, scrollView);
    }
    if (wellInside) list_->SetClip(clip);  // texts keep it: their glyphs may leave their box
    if (auto* bar = o.GetComponent<Scrollbar>(); bar && bar->enabled) {
        DrawScrollbar(*bar, hasImage, x0, y0, x1, y1, tint, unitScale);
        AddHit(o, HitTarget::kScrollbar, x0, y0, x1, y1, upp, scrollView);
    }
    if (auto* t = o.GetComponent<Text>();
        t && t->enabled && text_ && !t->text.empty() && !clippedAway) {
        TextStyle style;
        // The font size follows the screen scale alone, and the object's own scaling goes into
        // style.scale. For size 40 at a screen scale of 0.5, a pressed button's label keeps
        // pixelSize 20 and gets scale 0.95.
        style.pixelSize = t->fontSize * baseScale_;
        style.scale = baseScale_ > 0 ? unitScale / baseScale_ : 1.f;
        style.align = t->alignment;
        style.bold = t->bold;
        style.shadow = t->shadow;
        style.color = {t->color.r * tint.r, t->color.g * tint.g, t->color.b * tint.b,
                       t->color.a * tint.a};
        text_->Draw(*list_, t->text, x0, y0, x1, y1, style);
    }
    // Unlike a slider, a button that is not interactable still adds its target, so it goes on
    // covering what lies beneath. An image blocks only where no enabled button has already added a
    // target for the object.
    if (button && button->enabled)
        AddHit(o, HitTarget::kButton, x0, y0, x1, y1, upp, scrollView);
    else if (hasImage && img->raycastTarget)
        AddHit(o, HitTarget::kBlocker, ix0, iy0, ix1, iy1, upp, scrollView);

    // A scroll view clips what it holds, and is itself a drag target under its content.
    render::ClipRect savedClip = list_->clip();
    engine::ObjectRef innerScroll = scrollView;
    if (auto* sr = o.GetComponent<ScrollRect>(); sr && sr->enabled) {
        // Added before the clip is narrowed and before the children, so it is cut by the outer
        // clip alone and lies under its content. It names the enclosing scroll view, while the
        // children will name this one.
        AddHit(o, HitTarget::kScrollView, x0, y0, x1, y1, upp, scrollView, r.w, r.h);
        // Intersecting rather than replacing keeps a nested scroll view inside the outer one.
        list_->SetClip(savedClip.Intersect({x0, y0, x1, y1}));
        innerScroll = o.ref();
    }
    // With nothing left of the clip, the whole subtree is skipped, and its targets with it.
    if (!list_->clip().empty())
        for (const engine::ObjectRef& child : o.children())
            if (engine::GameObject* ch = child.get()) DrawNode(*ch, r, x, tint, innerScroll);
    // The siblings drawn next must see the clip this object was given.
    list_->SetClip(savedClip);
}

// Turns the fill into half-planes first, then draws the picture once, or twice for a radial fill
// past half way. Nearly transparent images are skipped here, but DrawNode still adds their
// blocking target.
void CanvasDrawer::DrawImage(const Image& img, float x0, float y0, float x1, float y1, Tint tint,
                             float unitScale) {
    engine::Color c{img.color.r * tint.r, img.color.g * tint.g, img.color.b * tint.b,
                    img.color.a * tint.a};
    if (c.a <= 0.002f || x1 <= x0 || y1 <= y0) return;
    // Fill: the kept part as half-planes (pixels, y down).
    float planes[2][3];
    int planeCount = 0;
    float fill = engine::Clamp01(img.fillAmount);
    bool radialSecondHalf = false;
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    switch (img.fillMethod) {
        case FillMethod::None:
            break;
        case FillMethod::Horizontal:
            if (fill <= 0) return;
            if (fill < 1) {
                // Keeps x up to the fill line: from 100 to 300 at a fill of 0.25 the constant is
                // 150, so -x + 150 >= 0.
                planes[0][0] = -1, planes[0][1] = 0, planes[0][2] = x0 + (x1 - x0) * fill;
                planeCount = 1;
            }
            break;
        case FillMethod::Vertical:
            if (fill <= 0) return;
            if (fill < 1) {
                // Fills from the bottom up: from 200 to 400 at a fill of 0.25, y >= 350 is kept.
                planes[0][0] = 0, planes[0][1] = 1, planes[0][2] = -(y1 - (y1 - y0) * fill);
                planeCount = 1;
            }
            break;
        case FillMethod::Radial:
            // From straight up, clockwise. Past half way: the right half plus a second wedge.
            if (fill <= 0) return;
            if (fill < 1) {
                float sweep = 2 * kPi * fill;
                if (sweep <= kPi) {
                    planeCount = WedgePlanes(cx, cy, 0, sweep, planes);
                } else {
                    // One pair of planes cannot hold more than half a turn. A fill of 0.75 draws
                    // the right half here, then a wedge of pi/2 starting straight down, the bottom
                    // left quarter.
                    planeCount = WedgePlanes(cx, cy, 0, kPi, planes);
                    radialSecondHalf = true;
                }
            }
            break;
    }
    auto draw = [&](const float(*pl)[3], int pc) {
        int detail = render::DetailForPixels(std::max(x1 - x0, y1 - y0));
        // Stretches a shape one unit across, centred on the origin, to the box; the negative y
        // scale turns it from y up to y down.
        const render::Affine m{x1 - x0, 0, 0, -(y1 - y0), cx, cy};
        const render::CachedPicture* pic =
            cache_ ? cache_->Get(img.sprite, x1 - x0, y1 - y0) : nullptr;
        // The first source that has the picture wins: the cache, a shape mesh, a plain rectangle,
        // then the rounded panel. AddMesh is given the colour as it is, the other branches a
        // premultiplied one.
        if (pic) {
            render::AddPictureQuad(*list_, cache_->atlas(), *pic, m, render::Premultiply(c, false),
                                   pl, pc);
        } else if (const render::ShapeMesh* mesh = render::Shapes::Mesh(img.sprite, detail)) {
            render::AddMesh(*list_, *mesh, m, c, 0, false, pl, pc);
        } else if (IsPlainRect(img.sprite)) {
            render::DrawVertex q[4] = {{x0, y0, list_->solidU, list_->solidV, {}},
                                       {x1, y0, list_->solidU, list_->solidV, {}},
                                       {x1, y1, list_->solidU, list_->solidV, {}},
                                       {x0, y1, list_->solidU, list_->solidV, {}}};
            render::Rgba8 pc8 = render::Premultiply(c, false);
            for (auto& v : q) v.color = pc8;
            // AddRect takes no planes, so it serves just the case with no fill planes and no clip.
            if (pc == 0 && !list_->clipping())
                list_->AddRect(x0, y0, x1, y1, pc8);
            else
                list_->AddClippedPolygon(q, 4, pl, pc);
        } else {
            // Any other picture name that the game has not drawn: a rounded panel.
            AddRoundedRect(*list_, x0, y0, x1, y1, kPanelCorner * unitScale,
                           render::Premultiply(c, false), pl, pc);
        }
    };
    draw(planeCount ? planes : nullptr, planeCount);
    if (radialSecondHalf) {
        float second[2][3];
        int n = WedgePlanes(cx, cy, kPi, 2 * kPi * fill - kPi, second);
        draw(second, n);
    }
}

void CanvasDrawer::DrawSlider(const Slider& s, bool hasImage, float x0, float y0, float x1,
                              float y1, Tint tint, float unitScale) {
    float w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    // The direction comes from the shape on screen: taller than wide means vertical.
    bool vertical = h > w;
    if (!hasImage)
        AddRoundedRect(*list_, x0, y0, x1, y1, std::min(w, h) * 0.5f,
                       render::Premultiply({0, 0, 0, 0.45f * tint.a}, false));
    // Leaves a border of track around the fill: a bar 400 x 40 at unit scale 1 gets the smaller of
    // 7.2 and 6, so the fill spans 6 to 394, and half way ends at 200.
    float inset = std::min(std::min(w, h) * 0.18f, 6 * unitScale);
    float t = engine::Clamp01(s.normalized());
    engine::Color fc{s.fillColor.r * tint.r, s.fillColor.g * tint.g, s.fillColor.b * tint.b,
                     s.fillColor.a * tint.a};
    float fx0 = x0 + inset, fy0 = y0 + inset, fx1 = x1 - inset, fy1 = y1 - inset;
    float endX = fx1, endY = fy0;
    if (vertical) {
        // A vertical slider fills upward from the bottom, so its moving end is the fill's top
        // edge.
        endY = fy1 - (fy1 - fy0) * t;
        fy0 = endY;
    } else {
        endX = fx0 + (fx1 - fx0) * t;
        fx1 = endX;
    }
    if (t > 0)
        AddRoundedRect(*list_, fx0, fy0, fx1, fy1, std::min(fx1 - fx0, fy1 - fy0) * 0.5f,
                       render::Premultiply(fc, false));
    // A slider that cannot be dragged shows no knob, matching DrawNode, which gives it no target.
    // The knob is 1.3 times as wide as the track is thick and so stands out over both sides; the
    // target stays the slider's box.
    if (s.interactable) {
        float d = std::min(w, h) * 1.3f;
        const render::ShapeMesh* knob = render::Shapes::Mesh("circle", render::DetailForPixels(d));
        float kx = vertical ? (x0 + x1) * 0.5f : endX;
        float ky = vertical ? endY : (y0 + y1) * 0.5f;
        if (knob)
            render::AddMesh(*list_, *knob, {d, 0, 0, -d, kx, ky},
                            {0.95f * tint.r, 0.97f * tint.g, 1.f * tint.b, tint.a});
    }
}

void CanvasDrawer::DrawScrollbar(const Scrollbar& s, bool hasImage, float x0, float y0, float x1,
                                 float y1, Tint tint, float unitScale) {
    float w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    if (!hasImage)
        AddRoundedRect(*list_, x0, y0, x1, y1, std::min(w, h) * 0.5f,
                       render::Premultiply({1, 1, 1, 0.12f * tint.a}, false));
    // The lower limit keeps a thumb to see however long the content is.
    float size = std::clamp(s.size, 0.05f, 1.f);
    float v = engine::Clamp01(s.value);
    float pad = std::min(2 * unitScale, std::min(w, h) * 0.2f);
    render::Rgba8 thumb = render::Premultiply({tint.r, tint.g, tint.b, 0.55f * tint.a}, false);
    if (s.vertical) {
        float th = (h - 2 * pad) * size;
        // `v` shares out only the room the thumb leaves, so it stays within the padding. In a bar
        // 200 high with a pad of 2 and size 0.25, the thumb is 49 long and at v = 1 runs from 149
        // to 198.
        float ty = y0 + pad + (h - 2 * pad - th) * v;  // 0 = start (top)
        AddRoundedRect(*list_, x0 + pad, ty, x1 - pad, ty + th, (w - 2 * pad) * 0.5f, thumb);
    } else {
        float tw = (w - 2 * pad) * size;
        float tx = x0 + pad + (w - 2 * pad - tw) * v;  // 0 = start (left)
        AddRoundedRect(*list_, tx, y0 + pad, tx + tw, y1 - pad, (h - 2 * pad) * 0.5f, thumb);
    }
}

}  // namespace ui
