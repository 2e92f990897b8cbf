// The texture atlas every frame draws from: one square RGBA texture (premultiplied alpha)
// holding the glyphs of the texts and the pictures of sprites drawn so far, packed in
// shelves, plus a block of opaque white texels that untextured geometry samples. The backend
// uploads the rows that changed. When it is full it is emptied at the start of the next frame
// and everything is drawn into it again as it is needed; when that keeps happening it grows.
//
// Only the rows its shelves have reached are ever written, in memory or on the GPU: the rest
// of the square stays memory the system has not handed out yet (a game's pictures and texts
// fill a fraction of it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace render {

class TextureAtlas {
public:
    explicit TextureAtlas(int size = 1024, int maxSize = 2048);

    int size() const { return size_; }
    // Premultiplied RGBA, 4 bytes a texel, rows top to bottom: size() x size() texels.
    const uint8_t* pixels() const { return pixels_.get(); }
    uint8_t* texel(int x, int y) {
        return pixels_.get() + (static_cast<size_t>(y) * size_ + x) * 4;
    }
    // Rows [0, usedRows()) hold the shelves; every row below is clear and no picture reads
    // it, so a texture needs only these rows.
    int usedRows() const { return nextShelfY_; }

    // Finds room for a w x h picture (one clear texel of padding around it), on a shelf of
    // pictures of about its height. False when full.
    bool Allocate(int w, int h, int& x, int& y);
    // Once per frame before drawing: empties a full atlas (growing it when it filled up again
    // soon after the last time). Positions handed out before are then void.
    void BeginFrame();
    void Reset();
    uint64_t generation() const { return generation_; }  // counts the times it was emptied
    bool full() const { return full_; }

    // Rows touched since the backend last took them: [dirtyBegin, dirtyEnd). A new shelf's
    // rows are touched as a whole (clear where nothing is painted yet), so a texture that
    // held other pictures before the atlas was emptied never shows them at a picture's edge.
    bool dirty() const { return dirtyEnd_ > dirtyBegin_; }
    int dirtyBegin() const { return dirtyBegin_; }
    int dirtyEnd() const { return dirtyEnd_; }
    void MarkDirty(int y0, int y1);
    void ClearDirty() { dirtyBegin_ = dirtyEnd_ = 0; }

    // Texture coordinates inside the opaque white block.
    float solidU() const { return 2.f / static_cast<float>(size_); }
    float solidV() const { return 2.f / static_cast<float>(size_); }

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    int size_, maxSize_;
    int allocatedSize_ = 0;
    // Zeroed memory from calloc, touched only where written.
    std::unique_ptr<uint8_t[], Free> pixels_;
    struct Shelf {
        int y, h, x;  // a row of pictures of about one height, filled left to right
    };
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    int dirtyBegin_ = 0, dirtyEnd_ = 0;
    uint64_t generation_ = 0;
    int framesSinceReset_ = 0;
    bool full_ = false;
};

}  // namespace render
