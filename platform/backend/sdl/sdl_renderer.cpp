#include "platform/backend/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/portrait_fit.h"
#include "platform/render/raster_scale.h"
#include "platform/render/software_raster.h"

namespace sdl {

namespace {

SDL_BlendMode PremultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Premultiplied light with no alpha adds to what is below: the same sum as PremultipliedBlend,
// without scaling the destination by one, which a software rasteriser pays for per pixel.
SDL_BlendMode AdditiveBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

uint8_t To8(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

// True when the triangle shows its part of the atlas upright and at about the size it was
// painted (a texel a pixel, within kExactScale): reading the nearest texel then gives the
// picture a filter would, at a fraction of the cost on a software rasteriser.
constexpr float kExactScale = 0.1f;
bool TexelForTexel(const render::DrawVertex& a, const render::DrawVertex& b,
                   const render::DrawVertex& c, float texels) {
    const float x1 = b.x - a.x, y1 = b.y - a.y, x2 = c.x - a.x, y2 = c.y - a.y;
    const float det = x1 * y2 - x2 * y1;
    if (std::fabs(det) < 1e-6f) return false;
    const float u1 = (b.u - a.u) * texels, u2 = (c.u - a.u) * texels;
    const float v1 = (b.v - a.v) * texels, v2 = (c.v - a.v) * texels;
    const float dudx = (u1 * y2 - u2 * y1) / det, dudy = (x1 * u2 - x2 * u1) / det;
    const float dvdx = (v1 * y2 - v2 * y1) / det, dvdy = (x1 * v2 - x2 * v1) / det;
    auto near1 = [](float d) { return std::fabs(std::fabs(d) - 1) <= kExactScale; };
    auto near0 = [](float d) { return std::fabs(d) <= 0.02f; };
    return near1(dudx) && near1(dvdy) && near0(dudy) && near0(dvdx);
}

double MsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1e3 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The atlas texture holds only the rows the atlas's shelves have reached, rounded up to a
// step so that it is made again only now and then as they reach further: a texture is
// memory the driver fills (with zeros, at least) as a whole, and the game's pictures and
// texts fill about half of the atlas.
constexpr int kAtlasRowStep = 64;
int AtlasTextureRows(int usedRows, int size) {
    const int steps = std::max(1, (usedRows + kAtlasRowStep - 1) / kAtlasRowStep);
    return std::min(size, steps * kAtlasRowStep);
}

}  // namespace

Viewport FitPortrait(int outputW, int outputH) {
    render::PictureRect r = render::FitPortrait(outputW, outputH);
    return {r.x, r.y, r.w, r.h};
}

Renderer::~Renderer() {
    Destroy();
}

bool Renderer::Create(SDL_Window* window, bool vsync, std::string* error) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The OpenGL renderer's fixed-function path draws the game's pictures the same, texel
    // for texel: the shader path compiles some fifteen programs at start, nearly all for
    // picture formats the game never uses (about 9 MB with a software rasteriser). The
    // environment variable of the same name still decides where it is set.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    // Everything is drawn in order, flat: no depth or stencil buffer (as large as the window
    // itself with a software rasteriser).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (!renderer_) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer_, &info);
    driver_ = info.name ? info.name : "?";
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

void Renderer::Destroy() {
    if (atlasTexture_) SDL_DestroyTexture(atlasTexture_);
    if (cpuTexture_) SDL_DestroyTexture(cpuTexture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    atlasTexture_ = cpuTexture_ = nullptr;
    renderer_ = nullptr;
}

void Renderer::OutputSize(int& w, int& h) const {
    w = h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
}

void Renderer::UploadAtlas(render::TextureAtlas& atlas) {
    const int size = atlas.size();
    const int rows = AtlasTextureRows(atlas.usedRows(), size);
    if (atlasTexture_ && (atlasTextureSize_ != size || atlasTextureRows_ < rows)) {
        SDL_DestroyTexture(atlasTexture_);  // the atlas grew, or its shelves reach further
        atlasTexture_ = nullptr;
    }
    if (!atlasTexture_) {
        atlasTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                          SDL_TEXTUREACCESS_STATIC, size, rows);
        if (!atlasTexture_) return;
        atlasTextureSize_ = size;
        atlasTextureRows_ = rows;
        SDL_SetTextureScaleMode(atlasTexture_, SDL_ScaleModeLinear);
        atlasScaleMode_ = SDL_ScaleModeLinear;
        if (SDL_SetTextureBlendMode(atlasTexture_, PremultipliedBlend()) != 0 && !cpuFallback_) {
            cpuFallback_ = true;
            SDL_Log(
                "spaceshooter: renderer '%s' cannot blend premultiplied colour; drawing on "
                "the CPU",
                driver_.c_str());
        }
        atlas.MarkDirty(0, atlas.usedRows());  // the rows below are never read
        // Making a texture leaves texturing switched off in OpenGL's fixed-function state
        // while the renderer still takes it for on: an untextured draw (of nothing) first
        // puts the two in step again before the next textured one.
        const SDL_Vertex nothing[3] = {};
        SDL_RenderGeometry(renderer_, nullptr, nothing, 3, nullptr, 0);
    }
    if (!atlas.dirty()) return;
    // ABGR8888 is R, G, B, A in memory: the atlas's own layout.
    const int y0 = atlas.dirtyBegin(), y1 = std::min(atlas.dirtyEnd(), atlasTextureRows_);
    if (y1 > y0) {
        SDL_Rect r{0, y0, size, y1 - y0};
        SDL_UpdateTexture(atlasTexture_, &r, atlas.pixels() + static_cast<size_t>(y0) * size * 4,
                          size * 4);
    }
    atlas.ClearDirty();
}

void Renderer::Draw(const render::DrawList& list, render::TextureAtlas& atlas, const Viewport& vp) {
    if (!renderer_) return;
    UploadAtlas(atlas);
    SDL_RenderSetViewport(renderer_, nullptr);
    int ow, oh;
    OutputSize(ow, oh);
    // One clear in the background colour; bars beside or above and below the picture are
    // filled black without blending. (A second fill over the whole picture would cost as much
    // as the clear itself on a software rasteriser.)
    SDL_SetRenderDrawColor(renderer_, To8(list.background.r), To8(list.background.g),
                           To8(list.background.b), 255);
    SDL_RenderClear(renderer_);
    SDL_Rect bars[2];
    int barCount = 0;
    if (vp.w < ow) {
        bars[barCount++] = {0, 0, vp.x, oh};
        bars[barCount++] = {vp.x + vp.w, 0, ow - vp.x - vp.w, oh};
    } else if (vp.h < oh) {
        bars[barCount++] = {0, 0, ow, vp.y};
        bars[barCount++] = {0, vp.y + vp.h, ow, oh - vp.y - vp.h};
    }
    if (barCount > 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRects(renderer_, bars, barCount);
    }
    if (vp.w <= 0 || vp.h <= 0) return;
    if (cpuFallback_ || !atlasTexture_) {
        DrawOnCpu(list, atlas, vp);
        return;
    }
    SDL_Rect r{vp.x, vp.y, vp.w, vp.h};
    SDL_RenderSetViewport(renderer_, &r);
    if (list.indices.empty()) return;
    // Runs of untextured triangles go without the texture, opaque ones without blending
    // (the same picture: an opaque premultiplied colour replaces what is below) and pure light
    // (no alpha at any corner) by a plain sum; pictures shown
    // upright at about the size they were painted are read texel for texel, not filtered. All
    // three are much cheaper fills on software GL. Short runs stay with their neighbours, as
    // every run is a draw call of its own.
    const render::DrawVertex* v = list.vertices.data();
    constexpr int stride = sizeof(render::DrawVertex);
    const size_t triangles = list.indices.size() / 3;
    const auto texels = static_cast<float>(atlas.size());
    runKinds_.resize(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const render::DrawVertex* p[3];
        for (int k = 0; k < 3; ++k) p[k] = &v[list.indices[3 * t + static_cast<size_t>(k)]];
        RunKind kind = RunKind::Opaque;
        int noAlpha = 0;
        for (const render::DrawVertex* q : p) {
            if (q->u != list.solidU || q->v != list.solidV) {
                kind = TexelForTexel(*p[0], *p[1], *p[2], texels) ? RunKind::TexturedExact
                                                                  : RunKind::Textured;
                break;
            }
            if (q->color.a != 255) kind = RunKind::Blended;
            if (q->color.a == 0) ++noAlpha;
        }
        if (noAlpha == 3) kind = RunKind::Additive;
        runKinds_[t] = kind;
    }
    auto demoteShortRuns = [&](RunKind from, RunKind to, size_t shortest) {
        for (size_t t = 0; t < triangles;) {
            size_t end = t;
            while (end < triangles && runKinds_[end] == runKinds_[t]) ++end;
            if (runKinds_[t] == from && end - t < shortest)
                std::fill(runKinds_.begin() + static_cast<std::ptrdiff_t>(t),
                          runKinds_.begin() + static_cast<std::ptrdiff_t>(end), to);
            t = end;
        }
    };
    demoteShortRuns(RunKind::Opaque, RunKind::Blended, kMinOpaqueRun);
    demoteShortRuns(RunKind::Additive, RunKind::Blended, kMinAdditiveRun);
    demoteShortRuns(RunKind::TexturedExact, RunKind::Textured, kMinExactRun);
    // Texture coordinates are the atlas's; the texture holds its top rows only.
    const float* uv = &v->u;
    int uvStride = stride;
    if (atlasTextureRows_ != atlas.size()) {
        const float vScale = texels / static_cast<float>(atlasTextureRows_);
        atlasUv_.resize(2 * list.vertices.size());
        for (size_t i = 0; i < list.vertices.size(); ++i) {
            atlasUv_[2 * i] = v[i].u;
            atlasUv_[2 * i + 1] = v[i].v * vScale;
        }
        uv = atlasUv_.data();
        uvStride = 2 * sizeof(float);
    }
    for (size_t t = 0; t < triangles;) {
        size_t end = t;
        while (end < triangles && runKinds_[end] == runKinds_[t]) ++end;
        const RunKind kind = runKinds_[t];
        const bool textured = kind == RunKind::Textured || kind == RunKind::TexturedExact;
        if (textured) {
            const SDL_ScaleMode mode =
                kind == RunKind::TexturedExact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
            if (mode != atlasScaleMode_) {
                SDL_SetTextureScaleMode(atlasTexture_, mode);
                atlasScaleMode_ = mode;
            }
        }
        SDL_SetRenderDrawBlendMode(renderer_, kind == RunKind::Opaque     ? SDL_BLENDMODE_NONE
                                              : kind == RunKind::Additive ? AdditiveBlend()
                                                                          : PremultipliedBlend());
        SDL_RenderGeometryRaw(renderer_, textured ? atlasTexture_ : nullptr, &v->x, stride,
                              reinterpret_cast<const SDL_Color*>(&v->color), stride, uv, uvStride,
                              static_cast<int>(list.vertices.size()), list.indices.data() + 3 * t,
                              static_cast<int>(3 * (end - t)), 4);
        t = end;
    }
}

void Renderer::DrawOnCpu(const render::DrawList& list, const render::TextureAtlas& atlas,
                         const Viewport& vp) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const int w = render::RasterSize(list.width, cpuScale_.scale());
    const int h = render::RasterSize(list.height, cpuScale_.scale());
    if (!cpuTexture_ || cpuW_ != w || cpuH_ != h) {
        if (cpuTexture_) SDL_DestroyTexture(cpuTexture_);
        cpuTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                        SDL_TEXTUREACCESS_STREAMING, w, h);
        if (cpuTexture_) {
            SDL_SetTextureBlendMode(cpuTexture_, SDL_BLENDMODE_NONE);  // opaque
            SDL_SetTextureScaleMode(cpuTexture_, SDL_ScaleModeLinear);
        }
        cpuW_ = w;
        cpuH_ = h;
    }
    if (!cpuTexture_) return;
    render::Rasterize(list, atlas.pixels(), atlas.size(), cpuPixels_, true, cpuScale_.scale());
    SDL_UpdateTexture(cpuTexture_, nullptr, cpuPixels_.data(), w * 4);
    SDL_Rect dst{vp.x, vp.y, vp.w, vp.h};
    SDL_RenderCopy(renderer_, cpuTexture_, nullptr, &dst);
    AdaptCpuScale(MsSince(start), list.width, list.height);
}

void Renderer::AdaptCpuScale(double frameMs, int fullW, int fullH) {
    if (!cpuScale_.Add(frameMs)) return;
    SDL_Log(
        "spaceshooter: drawing on the CPU at %dx%d of %dx%d pixels (%.0f ms a frame at the "
        "last size), to keep up 60 frames a second",
        render::RasterSize(fullW, cpuScale_.scale()), render::RasterSize(fullH, cpuScale_.scale()),
        fullW, fullH, frameMs);
}

void Renderer::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) const {
    OutputSize(w, h);
    if (w <= 0 || h <= 0) return false;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    SDL_RenderSetViewport(renderer_, nullptr);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), w * 4) ==
           0;
}

}  // namespace sdl
