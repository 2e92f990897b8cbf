// Draws a draw list with WebGL (2 where the browser has it, else 1): one draw call of textured
// triangles over the texture atlas with premultiplied blending, ordinary and additive geometry
// in one batch, as the desktop renderer draws it. Letterboxed to portrait as on the desktop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/texture_atlas.h"

namespace web {

struct Viewport {
    int x = 0, y = 0, w = 0, h = 0;  // drawing-buffer pixels, origin top-left
};

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // On the canvas named by `selector` ("#canvas").
    bool Create(const char* selector, std::string* error);
    // Clears the output (w x h) black, fills the viewport with the list's background and
    // draws the list into it.
    void Draw(const render::DrawList& list, render::TextureAtlas& atlas, int outputW, int outputH,
              const Viewport& viewport);
    // The drawn frame as RGBA rows, top to bottom (tests and screenshots).
    bool ReadPixels(std::vector<uint8_t>& rgba, int w, int h) const;

    int webglVersion() const { return version_; }

private:
    void UploadAtlas(render::TextureAtlas& atlas);

    intptr_t context_ = 0;
    int version_ = 0;
    unsigned program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, texture_ = 0;
    int viewSizeUniform_ = -1;
    int textureSize_ = 0;
    size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    bool uintIndices_ = true;
    std::vector<uint16_t> shortIndices_;
};

}  // namespace web
