// Recordings for the run library's tests: a run of `frames` frames (a finger wandering, so
// that the packed file grows with them) that ends with `score`.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/recording/recording.h"

namespace test_runs {

inline std::vector<uint8_t> Recording(int score, uint32_t frames = 10) {
    replay::Recording rec;
    rec.start.simulation = std::string(replay::SimulationVersion());
    rec.start.scene = "SampleScene";
    rec.start.screen.width = 1080;
    rec.start.screen.height = 1920;
    replay::StreamWriter writer(rec.stream);
    uint32_t wander = 12345;
    for (uint32_t i = 0; i < frames; ++i) {
        wander = wander * 1664525u + 1013904223u;
        const float x = static_cast<float>(wander % 1080), y = static_cast<float>(wander % 1920);
        writer.Frame(16667, {true, 1, x, y});
        rec.end.micros += 16667;
    }
    rec.end.frames = frames;
    rec.end.figures.score = score;
    rec.end.complete = true;
    return replay::Pack(rec);
}

}  // namespace test_runs
