// Where the picture lies on a display of any size, and which of its pixels a display pixel shows: the SDL
// window and the web page place the picture and map the pointer onto it alike.
#pragma once

namespace platform {

// Where a picture lies on a display, in the display's pixels: centred with its aspect kept, at a
// whole-number scale where one fills the display nearly, else as large as fits.
struct Fit {
    int x;
    int y;
    int width;
    int height;
    int wholeScale;  // the whole-number scale used, or 0 where the picture is scaled smoothly
};
Fit FitPicture(int pictureWidth, int pictureHeight, int displayWidth, int displayHeight);
inline bool operator==(const Fit& a, const Fit& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.wholeScale == b.wholeScale;
}
inline bool operator!=(const Fit& a, const Fit& b) { return !(a == b); }

struct PicturePoint {
    int x;
    int y;
};
// The pixel of a pictureWidth x pictureHeight picture, lying at fit (not empty), that display pixel (x, y)
// shows: mapped from the display pixel's centre as the picture is scaled, so that the bars around the
// picture, and a pointer beyond the display's edges, clamp to the picture's edges.
PicturePoint PicturePointAt(const Fit& fit, int pictureWidth, int pictureHeight, long long x, long long y);

}  // namespace platform
