// What the replay tests share: the recordings a scenario's runs leave, and reading one back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/reflect.h"
#include "platform/recording/recorder.h"
#include "platform/recording/recording.h"
#include "platform/scenario/scenario.h"
#include "scenes/scenes.h"

namespace recorded_runs {

using Bytes = std::vector<uint8_t>;

// The recordings a scenario's runs leave, in order. `adjustScenes` runs once the game's scenes
// are registered (a test may add to one).
inline std::vector<Bytes> Record(const std::string& lines,
                                 const std::function<void()>& adjustScenes = {}) {
    RegisterScenes();
    if (adjustScenes) adjustScenes();
    reflect::ResetSharedFields();
    std::vector<Bytes> files;
    const int listener = replay::Recorder::Listen(
        [&files](std::span<const uint8_t> f) { files.emplace_back(f.begin(), f.end()); });
    std::ostringstream out, err;
    scenario::Options options;
    options.out = &out;
    options.err = &err;
    EXPECT_EQ(scenario::RunText(lines, "recorded.scn", options), scenario::kPassed) << err.str();
    replay::Recorder::StopListening(listener);
    return files;
}

inline replay::Recording Unpacked(const Bytes& file) {
    replay::Recording rec;
    std::string why;
    EXPECT_TRUE(replay::UnpackAnyVersion(file, &rec, &why)) << why;
    return rec;
}

}  // namespace recorded_runs
