#include "platform/render/drawing_ratio.h"

#include <algorithm>
#include <limits>

namespace render {

void DrawingRatio::SetDeviceRatio(double ratio) {
    if (!(ratio > 0)) ratio = 1;
    if (ratio == device_) return;
    // A new device (or zoom) starts over at its own ratio.
    device_ = ratio;
    tooMuch_ = std::numeric_limits<double>::infinity();
    tryingUp_ = false;
    lateBefore_ = -1;
    notThePixels_ = 0;
    Change(ratio);
}

void DrawingRatio::Change(double next) {
    ratio_ = next;
    frameAverage_ = workAverage_ = 0;  // the new size shows in the next frames' times
    frames_ = counted_ = 0;
    onTimeFrames_ = 0;
}

bool DrawingRatio::Add(double frameMs, double workMs) {
    if (frameMs <= 0 || frameMs > kGapMs) return false;
    if (++frames_ <= kSettleFrames) return false;
    // A short average: a slow device lowers its ratio within a second or two.
    if (counted_++ == 0) {
        frameAverage_ = frameMs;
        workAverage_ = workMs;
    } else {
        frameAverage_ = frameAverage_ * 0.9 + frameMs * 0.1;
        workAverage_ = workAverage_ * 0.9 + workMs * 0.1;
    }
    if (notThePixels_ > 0) --notThePixels_;
    if (counted_ < kJudgeFrames) return false;

    if (lateBefore_ > 0) {
        const double before = lateBefore_;
        lateBefore_ = -1;
        if (frameAverage_ > before * kHelped) {
            // Fewer pixels, frames no sooner: the pixels were not why.
            notThePixels_ = kRetryFrames;
            Change(stepFrom_);
            return true;
        }
    }
    const double lowest = std::min(kLowest, device_);
    if (frameAverage_ > kLateMs) {
        onTimeFrames_ = 0;
        if (workAverage_ > kOwnWorkShare * frameAverage_ || ratio_ <= lowest || notThePixels_ > 0)
            return false;
        if (tryingUp_) tooMuch_ = ratio_;  // that step up was one too many
        tryingUp_ = false;
        lateBefore_ = frameAverage_;
        stepFrom_ = ratio_;
        Change(std::max(lowest, ratio_ * kStep));
        return true;
    }
    if (frameAverage_ > kOnTimeMs) {
        onTimeFrames_ = 0;
        return false;
    }
    if (++onTimeFrames_ < kOnTimeFrames) return false;
    tryingUp_ = false;  // this ratio has proven itself
    // A minute on time: the load that made the step up late may have gone.
    if (onTimeFrames_ >= kRetryFrames) tooMuch_ = std::numeric_limits<double>::infinity();
    double up = ratio_ / kStep;
    if (up > device_ * 0.99) up = device_;  // near the device's own ratio, its own ratio
    if (up <= ratio_ * 1.001 || up >= tooMuch_ * 0.999) return false;
    tryingUp_ = true;
    Change(up);
    return true;
}

}  // namespace render
