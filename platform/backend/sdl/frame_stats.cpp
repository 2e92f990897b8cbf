/*
 * Turns the recorded per-frame seconds into the printed report, partly sorting a copy of each
 * series so the recorded order stays untouched.
 */
#include "platform/backend/sdl/frame_stats.h"

#include <algorithm>

namespace sdl {

namespace {

double Percentile(std::vector<float> v, double p) {
    if (v.empty()) return 0;
    // The rank is rounded down, without interpolation: 10 samples at p 0.9 give 0.9 * 9 = 8.1, so
    // index 8, the ninth smallest.
    size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1)));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

}  // namespace

void FrameStats::Report(std::FILE* out, size_t skip) const {
    // A run of `skip` frames or fewer is reported whole; this also keeps begin() + skip inside
    // each series.
    if (frame_.size() <= skip) skip = 0;
    auto tail = [&](const std::vector<float>& v) {
        return std::vector<float>(v.begin() + static_cast<std::ptrdiff_t>(skip), v.end());
    };
    // The triangle average and maximum still include the skipped frames.
    std::fprintf(
        out, "frames: %zu (first %zu not counted); triangles per frame %.0f, at most %zu\n",
        frame_.size() - skip, skip,
        frame_.empty() ? 0.0 : triangles_ / static_cast<double>(frame_.size()), maxTriangles_);
    const char* names[] = {"frame", "game work (simulation + draw list)", "simulation"};
    const std::vector<float>* series[] = {&frame_, &work_, &sim_};
    for (int i = 0; i < 3; ++i) {
        std::vector<float> v = tail(*series[i]);
        std::fprintf(out, "  %-36s p50 %6.3f  p90 %6.3f  p99 %6.3f  max %6.3f ms\n", names[i],
                     Percentile(v, 0.5) * 1e3, Percentile(v, 0.9) * 1e3, Percentile(v, 0.99) * 1e3,
                     v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()) * 1e3);
    }
}

}  // namespace sdl
