// The device pixels per CSS pixel a browser page draws at. The device's own ratio while frames
// keep up 60 a second; when they come late and the game's own work is not why (the wait is the
// graphics processor filling pixels), a step lower, down to 1.5 (or the device's ratio where
// that is lower): a phone's picture stays sharp, only fewer of its pixels are drawn. A step that
// does not make frames come sooner (a browser that holds them to 30 a second to save power)
// is taken back, and no step down is made for a minute. After a long while on time, one step
// back up is tried; a try that makes frames late again is not made again for a minute. The
// first frames after a change (the page settling) and long gaps (a page in the background) are
// not counted.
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
    static constexpr double kHelped = 0.92;       // frames this much shorter: the step helped
    static constexpr double kStep = 0.85;
    static constexpr int kSettleFrames = 60;
    static constexpr int kJudgeFrames = 30;    // counted frames before the average is judged
    static constexpr int kOnTimeFrames = 600;  // ten seconds on time before a step up
    static constexpr int kRetryFrames = 3600;  // a minute before a failed step is tried again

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
    double frameAverage_ = 0;
    double workAverage_ = 0;
    int frames_ = 0;   // since the last change
    int counted_ = 0;  // of them, in the averages
    int onTimeFrames_ = 0;
    bool tryingUp_ = false;   // the last change was a step up, not yet proven
    double lateBefore_ = -1;  // the frame average before the last step down, until judged
    double stepFrom_ = 1;     // the ratio before it
    int notThePixels_ = 0;    // counted frames left without steps down
};

}  // namespace render
