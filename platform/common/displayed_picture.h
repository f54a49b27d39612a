// The picture kept in a display's own memory: of each frame only what changed since the picture last
// shown is worked out onto it, copied where the picture lies unscaled, else scaled evenly. The SDL window's
// surface and the web page's canvas both show the picture through it, so both show the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/common/fit.h"
#include "platform/common/scaler.h"
#include "platform/common/shown_picture.h"

namespace platform {

// How a display takes its words: 0x00RRGGBB as the frame buffer has them, or in memory the bytes red,
// green, blue and 255, as a web page's canvas does (the words 0xFFBBGGRR of a little-endian machine).
enum class DisplayOrder { Xrgb, Rgba };

class DisplayedPicture {
public:
    // A picture of width x height words of 0x00RRGGBB, not yet placed, for a display of that order.
    void Open(int width, int height, DisplayOrder order = DisplayOrder::Xrgb);
    // Places it on a display of that size as FitPicture does; true where its place changed, after which the
    // next Show must draw it whole.
    bool Place(int displayWidth, int displayHeight);
    const Fit& Placed() const { return fit_; }
    // Works out onto the display what changed since the picture last shown, or all of it where all is set:
    // output is where the picture's top left pixel lies in the display's memory, outputPitch words a row.
    // Returns the bands it wrote, from the picture's top left; none where nothing changed.
    const std::vector<Band>& Show(const std::uint32_t* pixels, bool all, std::uint32_t* output,
                                  std::ptrdiff_t outputPitch);
    // For a display that scales the picture itself as the Scaler does (the web page's WebGL): as Show, but
    // the changes go onto output unscaled, and the bands are the picture's rows and columns that changed.
    const std::vector<Band>& ShowUnscaled(const std::uint32_t* pixels, bool all, std::uint32_t* output,
                                          std::ptrdiff_t outputPitch);

private:
    int width_ = 0;
    int height_ = 0;
    DisplayOrder order_ = DisplayOrder::Xrgb;
    Fit fit_{0, 0, 0, 0, 0};
    ShownPicture shown_;
    std::vector<std::uint32_t> reordered_;  // in another order, the picture shown, which is then scaled
    Scaler scaler_;
    std::vector<Band> none_;
};

}  // namespace platform
