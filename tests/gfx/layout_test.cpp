// The interface's clickable areas as the program reads them: each where the picture shows its control.
#include "gfx/layout.h"

#include <gtest/gtest.h>

namespace {

// Pins the hotspot table to literal coordinates and colours, the page-to-button mapping to literal
// ids, and then checks by geometry that no hotspot shares a pixel with another, with the text box
// or with the slider's inner zone.
TEST(Layout, HotspotRowsAreTheInterfacesControls) {
    const HotspotRow controls[] = {
        {72, 58, 169, 17, 140, 140, 255},   {72, 77, 169, 17, 140, 140, 255},  {72, 97, 169, 17, 140, 140, 255},
        {72, 116, 169, 17, 140, 140, 255},  {72, 136, 169, 17, 140, 140, 255}, {539, 58, 169, 17, 140, 140, 255},
        {539, 77, 169, 17, 140, 140, 255},  {539, 96, 169, 17, 140, 140, 255}, {539, 115, 169, 17, 140, 140, 255},
        {539, 135, 169, 17, 140, 140, 255}, {730, 61, 21, 14, 255, 100, 70},   {28, 60, 21, 14, 255, 100, 70},
        {764, 107, 16, 15, 140, 140, 255},  {764, 554, 16, 15, 140, 140, 255}, {339, 17, 21, 15, 200, 200, 255},
        {364, 17, 21, 15, 200, 200, 255},   {389, 17, 21, 15, 200, 200, 255},  {414, 17, 21, 15, 200, 200, 255},
        {351, 1, 74, 12, 140, 140, 255},    {695, 45, 28, 11, 140, 140, 255}};
    // Must stop the test on a mismatch: a larger count would send the loop past the end of
    // controls.
    ASSERT_EQ(HotspotCount, 20);
    // Hotspot ids start at 1 and rows at 0, so id 11, MuteTab, is row 10, the one at 730,61.
    for (int id = 1; id <= HotspotCount; ++id) {
        const HotspotRow& want = controls[id - 1];
        const HotspotRow& got = HotspotRowTable[id - 1];
        EXPECT_EQ(got.x, want.x) << "hotspot " << id;
        EXPECT_EQ(got.y, want.y) << "hotspot " << id;
        EXPECT_EQ(got.width, want.width) << "hotspot " << id;
        EXPECT_EQ(got.height, want.height) << "hotspot " << id;
        EXPECT_EQ(got.red, want.red) << "hotspot " << id;
        EXPECT_EQ(got.green, want.green) << "hotspot " << id;
        EXPECT_EQ(got.blue, want.blue) << "hotspot " << id;
    }
    EXPECT_EQ(MuteTab, 11);
    EXPECT_EQ(ExitTab, 12);
    EXPECT_EQ(ArrowUp, 13);
    EXPECT_EQ(ArrowDown, 14);
    EXPECT_EQ(FirstTuneTab, 15);
}

TEST(Layout, EveryPageHasAButtonOfItsOwn) {
    for (int page = 1; page <= 10; ++page) EXPECT_EQ(PageButton(page), page);
    // Ids 11 to 15 already belong to other controls, so from here page number and button id part.
    EXPECT_EQ(PageButton(11), 19) << "the interview";
    EXPECT_EQ(PageButton(12), 20) << "the help page";
}

// However many pages and tunes there are.
TEST(Layout, NoTwoHotspotsOverlapNorTheTextBoxOrTheSlider) {
    struct Area {
        int x0, y0, x1, y1;
    };
    // Both ends are inclusive, so sharing a single edge pixel counts as overlap. Hotspots 1 and 2
    // span rows 58 to 75 and 77 to 94: 77 <= 75 fails, so they are apart.
    const auto overlap = [](Area a, Area b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; };
    // Adding the whole width gives the last column inside: x 72 with width 169 ends at 241, 170
    // pixels in all.
    const auto area = [](const HotspotRow& r) { return Area{r.x, r.y, r.x + r.width, r.y + r.height}; };
    const Area textBox{TextBoxX, TextBoxY, TextBoxX + TextBoxWidth, TextBoxY + TextBoxHeight};
    // The slider's limits themselves lie outside the zone, so a control may touch them but not
    // pass them.
    const Area sliderZone{SliderLeft + 1, SliderTop + 1, SliderRight - 1, SliderBottom - 1};
    for (int i = 0; i < HotspotCount; ++i) {
        const Area a = area(HotspotRowTable[i]);
        EXPECT_FALSE(overlap(a, textBox)) << "hotspot " << i + 1;
        EXPECT_FALSE(overlap(a, sliderZone)) << "hotspot " << i + 1;
        // Starting after i takes each pair once and never sets a hotspot against itself, which
        // would always overlap.
        for (int j = i + 1; j < HotspotCount; ++j)
            EXPECT_FALSE(overlap(a, area(HotspotRowTable[j]))) << "hotspots " << i + 1 << " and " << j + 1;
    }
}

}  // namespace
