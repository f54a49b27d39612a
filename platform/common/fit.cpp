#include "platform/common/fit.h"

#include <algorithm>

namespace platform {
namespace {

// A whole-number scale is used where it fills the display's width or height to within this share.
constexpr double WholeScaleFill = 0.95;

// Along one axis: display pixel at, of a picture of size pixels lying at start .. start + extent - 1.
int PictureCoordinate(long long at, long long start, long long extent, int size) {
    if (at < start) return 0;
    return static_cast<int>(std::min<long long>((2 * (at - start) + 1) * size / (2 * extent), size - 1));
}

}  // namespace

Fit FitPicture(int pictureWidth, int pictureHeight, int displayWidth, int displayHeight) {
    // The picture spans the display's width when the display is relatively taller, else its height; worked
    // out in integers, so the edges land exactly.
    long long wide = displayWidth;
    long long high = displayHeight;
    if (static_cast<long long>(displayWidth) * pictureHeight > static_cast<long long>(displayHeight) * pictureWidth) {
        wide = static_cast<long long>(displayHeight) * pictureWidth / pictureHeight;
    } else {
        high = static_cast<long long>(displayWidth) * pictureHeight / pictureWidth;
    }
    const int whole = static_cast<int>(wide / pictureWidth);
    if (whole >= 1 && (whole * pictureWidth >= WholeScaleFill * displayWidth ||
                       whole * pictureHeight >= WholeScaleFill * displayHeight)) {
        wide = static_cast<long long>(whole) * pictureWidth;
        high = static_cast<long long>(whole) * pictureHeight;
    }
    const bool isWhole = wide % pictureWidth == 0 && wide / pictureWidth * pictureHeight == high;
    return {static_cast<int>((displayWidth - wide) / 2), static_cast<int>((displayHeight - high) / 2),
            static_cast<int>(wide), static_cast<int>(high), isWhole ? static_cast<int>(wide / pictureWidth) : 0};
}

// In integers: a float scale puts some pixel edges a hair below the exact boundary.
PicturePoint PicturePointAt(const Fit& fit, int pictureWidth, int pictureHeight, long long x, long long y) {
    return {PictureCoordinate(x, fit.x, fit.width, pictureWidth),
            PictureCoordinate(y, fit.y, fit.height, pictureHeight)};
}

}  // namespace platform
