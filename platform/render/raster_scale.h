// The resolution a software-drawn picture is made at, from the time frames take: down a step
// when drawing takes more than its share of a 60 Hz frame, back up after a while with room to
// spare. The first frames (pictures being painted, the window settling) are not counted.
#pragma once

namespace render {

class RasterScale {
public:
    static constexpr double kBudgetMs = 8;  // leaves room for the game and for the stretch
    static constexpr double kRoomMs = 4;    // this far under it for a while: one step up
    static constexpr int kRoomFrames = 180;
    static constexpr int kSettleFrames = 30;
    static constexpr float kStep = 0.8f;
    static constexpr float kMin = 0.3f;

    float scale() const { return scale_; }
    // The time the last frame's drawing took; true when the scale changed.
    bool Add(double ms);

private:
    float scale_ = 1;
    double average_ = -1;
    int frames_ = 0;
    int roomFrames_ = 0;
};

}  // namespace render
