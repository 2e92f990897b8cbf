// Text: DejaVu Sans (regular and bold) found at run time, rasterised with stb_truetype into
// the texture atlas (premultiplied white) at the pixel size it is shown at, laid out in lines
// (explicit line breaks, words wrapped to the box) and put into a draw list as textured quads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/texture_atlas.h"
#include "platform/ui/widgets.h"

namespace ui {

struct FontFiles {
    std::string regular;
    std::string bold;  // may be empty: bold text then uses the regular face
};

// Looks for DejaVu Sans in the usual font folders (and $SPACESHOOTER_FONT_DIR first). The
// paths are empty when it is not installed.
FontFiles FindDejaVuSans();
// Where FindDejaVuSans looks, for an error message.
std::string DejaVuSearchPlaces();

struct TextStyle {
    float pixelSize = 24;  // em size in screen pixels
    Align align = Align::Center;
    bool bold = false;
    bool shadow = false;
    engine::Color color{1, 1, 1, 1};
    float scale = 1;  // extra scale of an animation, applied to the quads (no new glyphs)
};

class TextRenderer {
public:
    // Glyphs are painted into `atlas`, which must outlive the renderer.
    explicit TextRenderer(render::TextureAtlas& atlas);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Reads the font files; false (and why) when the regular face cannot be used.
    bool Load(const FontFiles& files, std::string* error = nullptr);
    bool loaded() const;

    render::TextureAtlas& atlas() { return *atlas_; }
    // Once per frame before drawing, after the atlas's BeginFrame.
    void BeginFrame();

    // Draws `text` in the pixel box (x0, y0)-(x1, y1) (y down): aligned horizontally, the
    // block of lines centred vertically, words wrapped to the box width. A word wider than
    // the box shrinks the whole text to fit.
    void Draw(render::DrawList& list, std::string_view text, float x0, float y0, float x1, float y1,
              const TextStyle& style);
    // Width in pixels of one line (no wrapping) at an em size.
    float MeasureLine(std::string_view line, float pixelSize, bool bold);

    size_t glyphCount() const { return glyphs_.size(); }

private:
    struct Face;
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad around the pen on the baseline, y down
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
        int index = 0;  // glyph index in its face
        bool visible = false;
    };
    struct Line {
        size_t begin, end;
        float width;
    };

    const Glyph& GetGlyph(bool bold, uint32_t codepoint, int rasterSize);
    float Kern(bool bold, const Glyph& a, const Glyph& b, int rasterSize);
    void LayoutLines(std::string_view text, int rasterSize, bool bold, float maxWidth, float k);
    void DrawLines(render::DrawList& list, std::string_view text, float x0, float x1, float cy,
                   int rasterSize, float k, const TextStyle& style, engine::Color color, float dx,
                   float dy);
    Face* FaceFor(bool bold);

    std::unique_ptr<Face> regular_, bold_;
    render::TextureAtlas* atlas_;
    std::vector<unsigned char> coverage_;  // one glyph's bitmap before it goes to the atlas
    std::unordered_map<uint64_t, Glyph> glyphs_;
    uint64_t glyphsGeneration_ = 0;
    std::vector<Line> lines_;
};

// The next code point of UTF-8 text at `i` (advanced past it); malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace ui
