// The device pixels per CSS pixel a browser page draws at. The device's own ratio while frames
// keep up 60 a second; when they come late and the game's own work is not why (the wait is the
// graphics processor filling pixels), a step lower, down to 1.5 (or the device's ratio where
// that is lower): a phone's picture stays sharp, only fewer of its pixels are drawn. After a
// long while on time, one step back up is tried; a try that makes frames late again is not made
// again for a minute. The first frames (the page settling) and long gaps (a page in the background)
// are not counted.
#pragma once

#include <limits>

namespace render {

class DrawingRatio {
public:
    static constexpr double kLowest = 1.5;
    static constexpr double kLateMs = 20;         // a frame average above it misses 60 a second
    static constexpr double kOnTimeMs = 17.5;     // at or under it: 60 a second
    static constexpr double kGapMs = 250;         // a frame this long is a pause, not the drawing
    static constexpr double kOwnWorkShare = 0.6;  // of a late frame: the game's work is why
    static constexpr double kStep = 0.85;
    static constexpr int kSettleFrames = 60;
    static constexpr int kOnTimeFrames = 600;  // ten seconds on time before a step up
    static constexpr int kRetryFrames = 3600;  // a minute before a late step up is tried again

    // The device's own ratio (it changes as a page moves to another screen or is zoomed).
    void SetDeviceRatio(double ratio);
    double ratio() const { return ratio_; }
    // A drawn frame: the time since the one before and the game's own work in it (its frame,
    // the draw list and handing it over), both in ms. True when the ratio changed.
    bool Add(double frameMs, double workMs);

private:
    void Change(double next);

    double device_ = 1;
    double ratio_ = 1;
    double tooMuch_ = std::numeric_limits<double>::infinity();  // a step up that was late
    double frameAverage_ = -1;
    double workAverage_ = 0;
    int frames_ = 0;  // counted since the last change
    int onTimeFrames_ = 0;
    bool tryingUp_ = false;  // the last change was a step up, not yet proven
};

}  // namespace render
