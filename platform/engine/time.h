// Game time and platform values, read by the game as class-wide values (one main thread).
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    static inline float timeScale = 1;           // 1 normal, 0 stopped
    static inline float fixedDeltaTime = 0.02f;  // game seconds per physics step
    static inline float deltaTime = 0;           // game seconds of this frame (or step)
    static inline float unscaledDeltaTime = 0;   // real seconds of this frame
    static inline double time = 0;               // game seconds since the program started
    static inline double unscaledTime = 0;       // real seconds since the program started
    static inline int64_t frameCount = 0;
    static constexpr float kMaxFrameTime = 1.f / 3.f;  // cap of one frame's game time
};

struct Application {
    static inline int targetFrameRate = -1;  // -1: the platform's default pace
    static inline bool isFocused = true;
};

// The screen the game fills, in pixels, and the margins along its edges that a notch, rounded
// corners or the system's own bars keep from view (the safe area is what is left).
struct Screen {
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
    // The real screen's own pixels where the game draws at a lower resolution than the device
    // has (the browser's drawing-ratio cap); 0 while they are the drawing's width and height.
    static inline int deviceWidth = 0, deviceHeight = 0;
    static int DeviceWidth() { return deviceWidth > 0 ? deviceWidth : width; }
    static int DeviceHeight() { return deviceHeight > 0 ? deviceHeight : height; }
};

}  // namespace engine
