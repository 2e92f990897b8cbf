// Draws a draw list with SDL_Renderer: one SDL_RenderGeometryRaw call over the texture atlas
// with premultiplied blending (ordinary and additive geometry in one batch). Renderers that
// cannot blend that way draw the list on the CPU into a streaming texture instead, at a lower
// resolution (stretched to the window) when the full one would not keep up 60 frames a second.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/raster_scale.h"
#include "platform/render/texture_atlas.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace sdl {

struct Viewport {
    int x = 0, y = 0, w = 0, h = 0;  // output pixels
};

// The largest 9:16 rectangle centred in an output of w x h pixels (render::FitPortrait).
Viewport FitPortrait(int outputW, int outputH);

class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Create(SDL_Window* window, bool vsync, std::string* error);
    void Destroy();

    // Output size in pixels (high-DPI aware).
    void OutputSize(int& w, int& h) const;
    // Clears, draws the list into the viewport and presents.
    void Draw(const render::DrawList& list, render::TextureAtlas& atlas, const Viewport& viewport);
    void Present();
    // The last drawn frame (before present) as RGBA rows, top to bottom.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) const;

    const char* driverName() const { return driver_.c_str(); }
    bool vsync() const { return vsync_; }
    bool cpuFallback() const { return cpuFallback_; }
    float cpuScale() const { return cpuScale_.scale(); }  // of the picture drawn on the CPU

private:
    void UploadAtlas(render::TextureAtlas& atlas);
    void DrawOnCpu(const render::DrawList& list, const render::TextureAtlas& atlas,
                   const Viewport& viewport);
    void AdaptCpuScale(double frameMs, int fullW, int fullH);

    enum class RunKind : uint8_t { Textured, TexturedExact, Blended, Opaque, Additive };
    static constexpr size_t kMinOpaqueRun = 16;  // triangles
    static constexpr size_t kMinAdditiveRun = 16;
    static constexpr size_t kMinExactRun = 4;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* atlasTexture_ = nullptr;
    SDL_Texture* cpuTexture_ = nullptr;
    int cpuW_ = 0, cpuH_ = 0;
    int atlasTextureSize_ = 0;       // the atlas's width and height it was made for
    int atlasTextureRows_ = 0;       // its own height: the atlas's top rows
    int atlasScaleMode_ = 0;         // SDL_ScaleMode the atlas is read with now
    std::vector<RunKind> runKinds_;  // of each triangle, kept between frames
    std::vector<float> atlasUv_;     // texture coordinates scaled to those rows
    std::vector<uint8_t> cpuPixels_;
    render::RasterScale cpuScale_;
    std::string driver_;
    bool vsync_ = false;
    bool cpuFallback_ = false;
};

}  // namespace sdl
