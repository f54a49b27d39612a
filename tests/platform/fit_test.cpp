// Where the picture lies on a display, and which of its pixels the pointer is over there.
#include "platform/common/fit.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// These tests pin down where an 800x600 picture lies on displays of many sizes and how a display
// pixel maps back to a picture pixel. FitPicture first gives a rectangle and a scale, and
// PicturePointAt then takes that result to turn a display position into a picture position. The
// first test checks the rectangle by itself, the second checks chosen positions through both
// calls, and the third sweeps whole columns and rows to show that the mapping keeps its order and
// skips no pixel when the picture is enlarged.
TEST(Fit, AWholeNumberScaleWhereItNearlyFillsTheDisplayElseTheLargestFit) {
    struct Case {
        int width;
        int height;
        // Its values are x, y, width, height and wholeScale. The last is 0 where the picture is
        // stretched by a fraction or shrunk.
        platform::Fit fit;
    };
    // On 1650x1240 the picture could grow to 1650 wide, but twice its size nearly fills the
    // display, so it stays at 1600x1200 with bars of (1650 - 1600) / 2 = 25 and (1240 - 1200) / 2
    // = 20. On 1920x1080 a scale of 1 would leave much of the display empty, so the height
    // decides: 800 * 1080 / 600 = 1440 wide, with bars of 240.
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600, 1}},       {1600, 1200, {0, 0, 1600, 1200, 2}},
        {1920, 1200, {160, 0, 1600, 1200, 2}}, {1650, 1240, {25, 20, 1600, 1200, 2}},
        {1920, 1080, {240, 0, 1440, 1080, 0}}, {1280, 720, {160, 0, 960, 720, 0}},
        {1024, 768, {0, 0, 1024, 768, 0}},     {3840, 2160, {480, 0, 2880, 2160, 0}},
        {2400, 1800, {0, 0, 2400, 1800, 3}},   {640, 480, {0, 0, 640, 480, 0}},
        {800, 1000, {0, 200, 800, 600, 1}},    {1366, 768, {171, 0, 1024, 768, 0}},
        {1280, 1024, {0, 32, 1280, 960, 0}},   {2560, 1440, {320, 0, 1920, 1440, 0}},
    };
    for (const Case& c : cases) {
        const platform::Fit fit = platform::FitPicture(800, 600, c.width, c.height);
        EXPECT_EQ(fit.x, c.fit.x) << c.width << "x" << c.height;
        EXPECT_EQ(fit.y, c.fit.y) << c.width << "x" << c.height;
        EXPECT_EQ(fit.width, c.fit.width) << c.width << "x" << c.height;
        EXPECT_EQ(fit.height, c.fit.height) << c.width << "x" << c.height;
        EXPECT_EQ(fit.wholeScale, c.fit.wholeScale) << c.width << "x" << c.height;
    }
}

// The cases the window and browser tests drive with real pointer events.
TEST(Fit, ADisplayPixelShowsThePicturePixelUnderItsCentreAndTheBarsClampToTheEdges) {
    struct Case {
        int width;
        int height;
        long long x;
        long long y;
        platform::PicturePoint at;
    };
    // On 1280x720 the picture is 960 wide from column 160. Column 161 has its centre 1.5 pixels
    // in, and 1.5 * 800 / 960 = 1.25 gives picture column 1. Column 159 is in the left bar and
    // gives 0, and column 1120, the first of the right bar, gives 799. Positions off the display,
    // such as -40 or 9000, clamp the same way.
    const Case cases[] = {
        {1280, 720, 640, 360, {400, 300}}, {1280, 720, 10, 100, {0, 83}},        {1280, 720, 1279, 719, {799, 599}},
        {1280, 720, 161, 1, {1, 1}},       {1280, 720, 160, 0, {0, 0}},          {1280, 720, 159, 0, {0, 0}},
        {1280, 720, 1120, 0, {799, 0}},    {1280, 720, 1119, 0, {799, 0}},       {1280, 720, 1118, 0, {798, 0}},
        {1280, 720, -40, -3, {0, 0}},      {1280, 720, 9000, 9000, {799, 599}},  {1650, 1230, 26, 16, {0, 0}},
        {1650, 1230, 27, 17, {1, 1}},      {1650, 1230, 1624, 1214, {799, 599}}, {1650, 1230, 1625, 1215, {799, 599}},
        {1000, 700, 5, 350, {0, 300}},     {800, 600, 799, 0, {799, 0}},         {640, 480, 639, 479, {799, 599}},
        {640, 480, 1, 1, {1, 1}},
    };
    for (const Case& c : cases) {
        const platform::Fit fit = platform::FitPicture(800, 600, c.width, c.height);
        const platform::PicturePoint at = platform::PicturePointAt(fit, 800, 600, c.x, c.y);
        EXPECT_EQ(at.x, c.at.x) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
        EXPECT_EQ(at.y, c.at.y) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
    }
}

// Enlarged, each picture pixel is pointed at from the display pixel under its centre, and at a whole scale
// from every display pixel of its square; at any scale the mapping runs from the first picture pixel to the
// last without going back.
TEST(Fit, EveryPicturePixelCanBePointedAtInOrder) {
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1366, 768},
                                                                        {1920, 1080},
                                                                        {2560, 1440},
                                                                        {1280, 1024},
                                                                        {1024, 768},
                                                                        {800, 600},
                                                                        {1600, 1200},
                                                                        {2400, 1800},
                                                                        {640, 480},
                                                                        {1000, 700}}) {
        const platform::Fit fit = platform::FitPicture(800, 600, width, height);
        int last = 0;
        // The sweep takes in the bars too, so the column must stay at 0 across the left bar and at
        // 799 across the right one.
        for (int d = 0; d < width; ++d) {
            const int x = platform::PicturePointAt(fit, 800, 600, d, 0).x;
            ASSERT_GE(x, last) << width << "x" << height << ": display column " << d;
            last = x;
        }
        EXPECT_EQ(last, 799) << width << "x" << height;
        // On 640x480 there are fewer display columns than picture columns, so some picture pixels
        // have no display pixel of their own and the checks below cannot hold.
        if (fit.width < 800) continue;
        for (int p = 0; p < 800; ++p) {
            // The centre of picture pixel p is (p + 1/2) * width / 800 from the left edge, written
            // over 1600 to stay in integers. At 1440 wide, p = 1 gives 3 * 1440 / 1600 = 2, and
            // mapping back gives 2.5 * 800 / 1440 = 1.39, so column 1 again.
            const long long centre = fit.x + (2LL * p + 1) * fit.width / 1600;
            EXPECT_EQ(platform::PicturePointAt(fit, 800, 600, centre, 0).x, p) << width << "x" << height;
            // With wholeScale 0 this loop does not run. At scale 2, p = 3 is reached from offsets
            // 6 and 7.
            for (int k = 0; k < fit.wholeScale; ++k)
                EXPECT_EQ(platform::PicturePointAt(fit, 800, 600, fit.x + fit.wholeScale * p + k, 0).x, p)
                    << width << "x" << height;
        }
        // Column 0 may lie in the left bar, which clamps x but must leave y alone.
        for (int p = 0; p < 600; ++p) {
            const long long centre = fit.y + (2LL * p + 1) * fit.height / 1200;
            EXPECT_EQ(platform::PicturePointAt(fit, 800, 600, 0, centre).y, p) << width << "x" << height;
        }
    }
}

}  // namespace
