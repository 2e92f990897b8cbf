#include "platform/render/raster_scale.h"

#include <algorithm>

namespace render {

bool RasterScale::Add(double ms) {
    if (++frames_ <= kSettleFrames) return false;
    // A short average: a slow machine drops resolution within a third of a second.
    average_ = average_ < 0 ? ms : average_ * 0.85 + ms * 0.15;
    float next = scale_;
    if (average_ > kBudgetMs && scale_ > kMin) {
        next = std::max(kMin, scale_ * kStep);
    } else if (scale_ < 1 && average_ < kRoomMs) {
        if (++roomFrames_ >= kRoomFrames) next = std::min(1.f, scale_ / kStep);
    } else {
        roomFrames_ = 0;
    }
    if (next == scale_) return false;
    scale_ = next > 0.99f ? 1.f : next;
    roomFrames_ = 0;
    average_ = -1;  // the new size shows in the next frames' times
    return true;
}

}  // namespace render
