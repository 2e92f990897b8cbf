// Where a 9:16 picture goes in an output of any size: the largest such rectangle, centred. The
// game itself fills its window; a scenario's screen shown in a window is fitted so.
// Sizes round down both ways, as the desktop window's width is chosen from its height, so a
// window of the game's own proportions is filled exactly; a leftover of a pixel or two is
// covered by stretching the picture that little (under half a percent) rather than by bars.
#pragma once

#include <algorithm>

namespace render {

struct PictureRect {
    int x = 0, y = 0, w = 0, h = 0;  // output pixels
};

inline constexpr int kMaxStretchPixels = 2;

constexpr PictureRect FitPortrait(int outputW, int outputH) {
    PictureRect r;
    if (outputW <= 0 || outputH <= 0) return r;
    const int widthForHeight = outputH * 9 / 16;
    if (outputW >= widthForHeight) {  // as tall as the output, bars left and right
        r.h = outputH;
        r.w = outputW - widthForHeight <= kMaxStretchPixels ? outputW : widthForHeight;
    } else {  // as wide as the output, bars above and below
        r.w = outputW;
        const int heightForWidth = std::min(outputH, outputW * 16 / 9);
        r.h = outputH - heightForWidth <= kMaxStretchPixels ? outputH : heightForWidth;
    }
    r.x = (outputW - r.w) / 2;
    r.y = (outputH - r.h) / 2;
    return r;
}

// The largest rectangle of a picture's own proportions (pictureW x pictureH), centred: a
// replay's recorded screen shown in a window of another shape.
constexpr PictureRect FitPicture(int outputW, int outputH, int pictureW, int pictureH) {
    PictureRect r;
    if (outputW <= 0 || outputH <= 0 || pictureW <= 0 || pictureH <= 0) return r;
    if (static_cast<long long>(outputW) * pictureH >= static_cast<long long>(outputH) * pictureW) {
        r.h = outputH;
        r.w = static_cast<int>(static_cast<long long>(outputH) * pictureW / pictureH);
    } else {
        r.w = outputW;
        r.h = static_cast<int>(static_cast<long long>(outputW) * pictureH / pictureW);
    }
    r.x = (outputW - r.w) / 2;
    r.y = (outputH - r.h) / 2;
    return r;
}

}  // namespace render
