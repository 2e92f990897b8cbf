/*
 * Packs pictures into shelves of one square texture and tracks which rows need uploading. Allocate
 * only hands out positions and flags the atlas as full when it finds none; BeginFrame acts on that
 * flag, so positions stay valid until the next frame starts. Each Reset raises the generation,
 * which tells holders of old positions to drop them.
 */
#include "platform/render/texture_atlas.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace render {

namespace {
constexpr int kSolidBlock = 4;      // opaque white texels in the top-left corner
constexpr int kThrashFrames = 600;  // refilled within ten seconds: grow instead
}  // namespace

TextureAtlas::TextureAtlas(int size, int maxSize) : size_(size), maxSize_(std::max(size, maxSize)) {
    Reset();
}

void TextureAtlas::Reset() {
    const size_t rowBytes = static_cast<size_t>(size_) * 4;
    if (allocatedSize_ != size_) {
        pixels_.reset();  // before the new one: never both at once
        pixels_.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size_), rowBytes)));
        if (!pixels_) throw std::bad_alloc();
        allocatedSize_ = size_;
    } else {
        // Clears only the rows the shelves reached, so this has to run before nextShelfY_ is set
        // back.
        std::memset(pixels_.get(), 0, static_cast<size_t>(nextShelfY_) * rowBytes);
    }
    for (int y = 0; y < kSolidBlock; ++y) std::memset(texel(0, y), 255, kSolidBlock * 4);
    shelves_.clear();
    // The first shelf starts to the right of the white block, so small pictures can share its
    // rows.
    shelves_.push_back({0, kSolidBlock + 1, kSolidBlock + 1});
    nextShelfY_ = kSolidBlock + 1;
    full_ = false;
    framesSinceReset_ = 0;
    ++generation_;
    MarkDirty(0, nextShelfY_);
}

void TextureAtlas::BeginFrame() {
    ++framesSinceReset_;
    if (!full_) return;
    if (framesSinceReset_ < kThrashFrames && size_ < maxSize_) size_ *= 2;
    Reset();
}

// A picture 19 high needs 20 rows with its padding and first tries shelves 20 to 28 high (20 + 20
// / 3 + 2).
bool TextureAtlas::Allocate(int w, int h, int& x, int& y) {
    int pw = w + 1, ph = h + 1;  // padding on the right and below
    if (w <= 0 || h <= 0 || pw > size_ || ph > size_) {
        full_ = full_ || w > 0;
        return false;
    }
    auto place = [&](Shelf& s) {
        x = s.x;
        y = s.y;
        s.x += pw;
        return true;
    };
    // A shelf of a close height first, then a new shelf, then any shelf tall enough.
    for (Shelf& s : shelves_)
        if (s.h >= ph && s.h <= ph + ph / 3 + 2 && s.x + pw <= size_) return place(s);
    if (nextShelfY_ + ph <= size_) {
        shelves_.push_back({nextShelfY_, ph, 0});
        MarkDirty(nextShelfY_, nextShelfY_ + ph);
        nextShelfY_ += ph;
        return place(shelves_.back());
    }
    // Wastes height under a low picture, but puts off the next emptying.
    for (Shelf& s : shelves_)
        if (s.h >= ph && s.x + pw <= size_) return place(s);
    full_ = true;
    return false;
}

void TextureAtlas::MarkDirty(int y0, int y1) {
    y0 = std::clamp(y0, 0, size_);
    y1 = std::clamp(y1, 0, size_);
    if (y1 <= y0) return;
    if (!dirty()) {
        dirtyBegin_ = y0;
        dirtyEnd_ = y1;
    } else {
        dirtyBegin_ = std::min(dirtyBegin_, y0);
        dirtyEnd_ = std::max(dirtyEnd_, y1);
    }
}

}  // namespace render
