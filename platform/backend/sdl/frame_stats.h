// Frame-time bookkeeping for the F3 overlay and --frames-report: every frame's length and the
// game's own work in it (simulation and building the draw list), with percentiles.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

namespace sdl {

class FrameStats {
public:
    FrameStats() {
        frame_.reserve(1 << 16);
        work_.reserve(1 << 16);
        sim_.reserve(1 << 16);
    }
    void Add(double frameSeconds, double simSeconds, double drawListSeconds) {
        frame_.push_back(static_cast<float>(frameSeconds));
        sim_.push_back(static_cast<float>(simSeconds));
        work_.push_back(static_cast<float>(simSeconds + drawListSeconds));
        lastFrame_ = frameSeconds;
        lastSim_ = simSeconds;
        lastDraw_ = drawListSeconds;
        smoothedFrame_ += (frameSeconds - smoothedFrame_) * 0.05;
        smoothedWork_ += (simSeconds + drawListSeconds - smoothedWork_) * 0.05;
    }
    void AddTriangles(size_t n) {
        triangles_ += static_cast<double>(n);
        maxTriangles_ = std::max(maxTriangles_, n);
    }
    size_t count() const { return frame_.size(); }
    double lastFrame() const { return lastFrame_; }
    double lastSim() const { return lastSim_; }
    double lastDraw() const { return lastDraw_; }
    double smoothedFrame() const { return smoothedFrame_; }
    double smoothedWork() const { return smoothedWork_; }

    // Writes percentiles (milliseconds) of the frames after the first `skip` (start-up).
    void Report(std::FILE* out, size_t skip) const;

private:
    std::vector<float> frame_, work_, sim_;
    double triangles_ = 0;
    size_t maxTriangles_ = 0;
    double lastFrame_ = 0, lastSim_ = 0, lastDraw_ = 0;
    double smoothedFrame_ = 1.0 / 60, smoothedWork_ = 0;
};

}  // namespace sdl
