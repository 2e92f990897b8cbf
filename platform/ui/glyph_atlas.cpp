/*
 * Hands out places in a square 8-bit texture on shelves that fill left to right and stack
 * downward, and tracks one span of changed rows. Allocate only reserves the space, so whoever
 * writes the texels calls MarkDirty afterwards.
 */
#include "platform/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace ui {

namespace {
constexpr int kSolidBlock = 4;  // opaque texels in the top-left corner
}

GlyphAtlas::GlyphAtlas(int size) : size_(size), pixels_(static_cast<size_t>(size) * size) {
    Reset();
}

void GlyphAtlas::Reset() {
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    for (int y = 0; y < kSolidBlock; ++y) std::memset(row(y), 255, kSolidBlock);
    shelfX_ = kSolidBlock + 1;
    shelfY_ = 0;
    shelfH_ = kSolidBlock;
    full_ = false;
    ++generation_;
    MarkDirty(0, size_);
}

bool GlyphAtlas::Allocate(int w, int h, int& x, int& y) {
    int pw = w + 1, ph = h + 1;  // padding on the right and below
    if (pw > size_ || ph > size_) {
        full_ = true;
        return false;
    }
    // A bitmap of 10x12 placed first lands at (5, 0) and makes the shelf 13 high with its padding,
    // so the next shelf starts at row 14.
    if (shelfX_ + pw > size_) {  // next shelf
        shelfY_ += shelfH_ + 1;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + ph > size_) {
        full_ = true;
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += pw;
    shelfH_ = std::max(shelfH_, ph);
    return true;
}

void GlyphAtlas::MarkDirty(int y0, int y1) {
    y0 = std::clamp(y0, 0, size_);
    y1 = std::clamp(y1, 0, size_);
    if (y1 <= y0) return;
    // Two separate spans become one that covers the gap: 10-20 and 50-60 give 10-60.
    if (!dirty()) {
        dirtyBegin_ = y0;
        dirtyEnd_ = y1;
    } else {
        dirtyBegin_ = std::min(dirtyBegin_, y0);
        dirtyEnd_ = std::max(dirtyEnd_, y1);
    }
}

}  // namespace ui
