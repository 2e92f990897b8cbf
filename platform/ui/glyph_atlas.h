// The glyph atlas: one square coverage texture (8-bit) that holds every glyph rasterised so
// far, packed in shelves, plus a block of opaque texels that untextured geometry samples. The
// backend uploads the rows that changed. When it is full it is emptied at the start of the
// next frame and glyphs are drawn again as they are needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui {

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024);

    int size() const { return size_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    uint8_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * size_; }

    // Finds room for a w x h bitmap (one texel of padding around it). False when full.
    bool Allocate(int w, int h, int& x, int& y);
    // Empties the atlas; glyph positions handed out before are void (see generation()).
    void Reset();
    uint64_t generation() const { return generation_; }
    bool full() const { return full_; }

    // Rows touched since the backend last took them: [dirtyBegin, dirtyEnd).
    bool dirty() const { return dirtyEnd_ > dirtyBegin_; }
    int dirtyBegin() const { return dirtyBegin_; }
    int dirtyEnd() const { return dirtyEnd_; }
    void MarkDirty(int y0, int y1);
    void ClearDirty() { dirtyBegin_ = dirtyEnd_ = 0; }

    // Texture coordinates of the centre of the opaque block.
    float solidU() const { return 2.f / static_cast<float>(size_); }
    float solidV() const { return 2.f / static_cast<float>(size_); }

private:
    int size_;
    std::vector<uint8_t> pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int dirtyBegin_ = 0, dirtyEnd_ = 0;
    uint64_t generation_ = 1;
    bool full_ = false;
};

}  // namespace ui
