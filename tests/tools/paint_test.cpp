// paint's pictures from an editor's sources: the names on the buttons as the status window shows them,
// accented letters included, and the errors that stop the build with the file and line to mend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "gfx/embedded_font.h"
#include "gfx/font.h"
#include "gfx/layout.h"
#include "gfx/screen.h"
#include "icon.h"
#include "image_files.h"
#include "inks.h"
#include "interface.h"
#include "support/button_label.h"
#include "support/contrast.h"

namespace {

// Paints the button interface and the icons, decodes the built-in background, and checks the
// results by pixel and byte. The button tests read the names from this fixture, pass them through
// Paint and let Read compare a button's pixels with a text, with the font tables set up first. The
// icon tests check the raw RGBA images and then the encoded Windows file, walking its directory
// with Le. Names travel as CP437 bytes, so a literal with accents goes through ToCp437 before it
// is painted or compared.
const std::string Fixture = VORNALIS_SOURCE_DIR "/tests/tools/paint/page-names.txt";

struct Painted {
    std::vector<std::uint32_t> pixels;
    Diagnostics diagnostics;
};

Painted Paint(const std::vector<PageName>& names, const std::string& issue = "DECEMBER 2026") {
    GlyphStrip font;
    EXPECT_TRUE(font.Load(std::string(reinterpret_cast<const char*>(FontBytes), FontBytesSize)));
    Painted painted;
    painted.pixels = PaintInterface(font, names, "page-names.txt", issue, "issue-name.txt", painted.diagnostics);
    return painted;
}

std::string ButtonText(std::string name) {
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name;
}

button_label::Reading Read(const Painted& painted, int page, const std::string& text) {
    const HotspotRow& row = HotspotRowTable[page - 1];
    return button_label::ReadLabel(painted.pixels.data(), row.x, row.y, row.x + row.width, row.y + row.height, text);
}

TEST(PaintedButtons, ReadExactlyWhatTheStatusWindowShows) {
    InitFontTables();
    Diagnostics read;
    const std::vector<PageName> names = ReadPageNames(Fixture, read);
    ASSERT_FALSE(read.HasErrors());
    const Painted painted = Paint(names);
    ASSERT_FALSE(painted.diagnostics.HasErrors());
    for (int page = 1; page <= ListedPages; ++page) {
        const std::string text = ButtonText(names[static_cast<std::size_t>(page - 1)].text);
        EXPECT_EQ(Read(painted, page, text).wrong, 0) << "page " << page;
    }
    // What the buttons once showed instead of the accented letters.
    EXPECT_GT(Read(painted, 3, "Monthly Aper?u").wrong, 0);
    EXPECT_GT(Read(painted, 1, "?ditorial").wrong, 0);
    EXPECT_EQ(ButtonText(names[2].text), ToCp437("Monthly Aperçu").bytes);
}

// The message is searched for inside the diagnostic, so it may be just a part of the full wording,
// as in page 11's row.
struct NameError {
    int page;
    const char* name;
    const char* message;
};

const NameError NameErrorTable[] = {
    {4, "Group Of The Month And Then Some.", "page 4's name is too long for its button"},
    {8, "Gruppe des Jahres Überhaupt", "page 8's name is too long for its button"},
    {11, "Monthly Entretien Spécial.", "page 11's key shows its name's last word, and its capitals have no"},
    {12, "Interface Helpful Pages", "page 12's name is too long for its button"},
};

TEST(PaintedButtons, NamesThatDoNotFitNameTheirLine) {
    InitFontTables();
    for (const NameError& error : NameErrorTable) {
        Diagnostics read;
        std::vector<PageName> names = ReadPageNames(Fixture, read);
        ASSERT_FALSE(read.HasErrors());
        names[static_cast<std::size_t>(error.page - 1)].text = ToCp437(error.name).bytes;
        const Painted painted = Paint(names);
        EXPECT_TRUE(painted.pixels.empty()) << error.name;
        ASSERT_EQ(painted.diagnostics.entries.size(), 1u) << error.name;
        const Diagnostic& d = painted.diagnostics.entries.front();
        EXPECT_EQ(d.file, "page-names.txt");
        // Page 4 is expected on the file's fifth line: a page stands one line further down than
        // its number.
        EXPECT_EQ(d.line, error.page + 1) << error.name;
        EXPECT_NE(d.message.find(error.message), std::string::npos) << d.message;
    }
}

// The month's display lies beside the tune tabs; a name it cannot hold stops the picture rather than spill.
TEST(PaintedMonth, NamesTooLongForTheirDisplayStopThePicture) {
    InitFontTables();
    Diagnostics read;
    const std::vector<PageName> names = ReadPageNames(Fixture, read);
    ASSERT_FALSE(read.HasErrors());
    const Painted longest = Paint(names, "SEPTEMBER 2026");
    EXPECT_FALSE(longest.pixels.empty());
    EXPECT_FALSE(longest.diagnostics.HasErrors());
    const Painted tooLong = Paint(names, "SEPTEMBER AND OCTOBER AND NOVEMBER AND DECEMBER 2026");
    EXPECT_TRUE(tooLong.pixels.empty());
    ASSERT_EQ(tooLong.diagnostics.entries.size(), 1u);
    EXPECT_EQ(tooLong.diagnostics.entries.front().file, "issue-name.txt");
    EXPECT_EQ(tooLong.diagnostics.entries.front().message, "the issue name is too long for its display");
}

// The logo on the built-in title plate stands out from the plate by 4.5 : 1 or more, every pixel of it: what is
// not the plate's face (the median, and not within twice its brightness) is the logo.
TEST(BuiltInBackground, TitlePlateLogoIsLegible) {
    DecodeBackground();
    const Box inside = Grow(TitlePlate, -1);
    std::vector<double> all;
    for (int y = inside.y0; y <= inside.y1; ++y)
        for (int x = inside.x0; x <= inside.x1; ++x) all.push_back(Luminance(BackgroundImage[x + 800 * y]));
    std::vector<double> sorted = all;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double face = sorted[sorted.size() / 2];
    int logo = 0;
    double least = 21.0;
    for (double l : all)
        if (l > face && Contrast(l, face) >= 2.0) {
            ++logo;
            least = std::min(least, Contrast(l, face));
        }
    EXPECT_GT(logo, 400) << "the plate carries no logo brighter than itself";
    EXPECT_GE(least, 4.5);
}

// Both scroll arrows stand in the scroll bar's bay: the ring of pixels round each is the bay's dark floor or
// the arrow's shadow, so no line of the deck's floor grid runs into the lower one where the text box and the
// ticker meet.
TEST(BuiltInBackground, ScrollArrowsStandClearOfTheFloorGrid) {
    DecodeBackground();
    const std::uint32_t dark = static_cast<std::uint32_t>(Night0.r) << 16 | static_cast<std::uint32_t>(Night0.g) << 8 |
                               static_cast<std::uint32_t>(Night0.b);
    for (int id : {ArrowUp, ArrowDown}) {
        const Box arrow = FromRect(HotspotRowTable[id - 1]);
        const Box ring = Grow(arrow, 1);
        for (int y = ring.y0; y <= ring.y1; ++y)
            for (int x = ring.x0; x <= ring.x1; ++x) {
                if (x >= arrow.x0 && x <= arrow.x1 && y >= arrow.y0 && y <= arrow.y1) continue;
                EXPECT_EQ(BackgroundImage[x + ScreenWidth * y] & 0xFFFFFFU, dark) << id << " at " << x << "," << y;
            }
    }
}

// Reads a little-endian number from its highest byte down: 28 00 00 00 in hex gives 0x28, or 40.
// The bytes read must lie inside the vector, and more than 4 would not fit the result.
std::uint32_t Le(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
    std::uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i) v = v << 8 | bytes[at + static_cast<std::size_t>(i)];
    return v;
}

// Every icon is square at its size, its corners rounded off to nothing and its middle opaque, and each is drawn
// at its own size: none is a smaller one with its pixels enlarged.
TEST(PaintedIcon, IsARoundedSquareDrawnAtEverySize) {
    const auto pixel = [](const RgbaImage& icon, int x, int y) {
        const std::uint8_t* p = &icon.rgba[static_cast<std::size_t>((x + icon.size * y) * 4)];
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
    };
    for (int size : IconSizeTable) {
        const RgbaImage icon = PaintIcon(size);
        ASSERT_EQ(icon.size, size);
        ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(size * size * 4));
        for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(pixel(icon, x, y) & 0xFF, 0u) << size << " at " << x << "," << y;
        EXPECT_EQ(pixel(icon, size / 2, size / 2) & 0xFF, 255u) << size;
        for (int smaller : IconSizeTable) {
            if (smaller >= size || size % smaller != 0) continue;
            const RgbaImage small = PaintIcon(smaller);
            int differ = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    differ += pixel(icon, x, y) != pixel(small, x * smaller / size, y * smaller / size);
            EXPECT_GT(differ, size * size / 20) << size << " is the " << smaller << " enlarged";
        }
    }
}

// The V's violet depth down its right flank is one bevel: the slits cut it, but below each it goes on where it
// left off. A depth cast piece by piece starts thin under every slit and grows, a staircase down the flank.
TEST(PaintedIcon, DepthRunsDownTheFlankUnbrokenBySlits) {
    const auto violet = [](const RgbaImage& icon, int x, int y) {
        const std::uint8_t* p = &icon.rgba[static_cast<std::size_t>((x + icon.size * y) * 4)];
        return p[0] == static_cast<int>(Violet.r) && p[1] == static_cast<int>(Violet.g) &&
               p[2] == static_cast<int>(Violet.b);
    };
    for (int size : {128, 256}) {
        const RgbaImage icon = PaintIcon(size);
        // Each row's width of the rightmost violet run, 0 where the row has none (the slits and their outline).
        std::vector<int> width(static_cast<std::size_t>(size), 0), right(static_cast<std::size_t>(size), -1);
        int first = -1, last = -1;
        for (int y = 0; y < size; ++y) {
            int x = size - 1;
            while (x >= 0 && !violet(icon, x, y)) --x;
            right[static_cast<std::size_t>(y)] = x;
            while (x >= 0 && violet(icon, x, y)) --x;
            width[static_cast<std::size_t>(y)] = right[static_cast<std::size_t>(y)] - x;
            if (right[static_cast<std::size_t>(y)] >= 0 && first < 0) first = y;
            if (right[static_cast<std::size_t>(y)] >= 0) last = y;
        }
        ASSERT_GT(last - first, size / 2) << size;
        const int depth = size / 24;
        // From the arms' middle to the tip, where the V narrows to its point: the run's width and its right end
        // move by at most a pixel a row, across a slit too.
        int previous = -1, cuts = 0;
        for (int y = (first + last) / 2; y < last - 2 * depth; ++y) {
            const std::size_t at = static_cast<std::size_t>(y);
            if (width[at] == 0) continue;
            if (previous >= 0) {
                const std::size_t was = static_cast<std::size_t>(previous);
                if (y - previous > 1) ++cuts;
                EXPECT_LE(std::abs(width[at] - width[was]), y - previous) << size << " at row " << y;
                EXPECT_LE(std::abs(right[at] - right[was]), y - previous) << size << " at row " << y;
            }
            previous = y;
        }
        EXPECT_GE(cuts, 2) << size << ": the slits no longer cross the depth";
    }
}

// The Windows icon's directory lists the six sizes in order, each entry where the directory says: 32-bit DIBs
// whose header gives the height twice (colour rows and mask), and a PNG at 256.
TEST(PaintedIcon, WindowsIconHoldsEverySize) {
    std::vector<RgbaImage> icons;
    for (int size : IconSizeTable) icons.push_back(PaintIcon(size));
    const std::vector<unsigned char> ico = EncodeIco(icons);
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(Le(ico, 0, 2), 0u);
    EXPECT_EQ(Le(ico, 2, 2), 1u);
    ASSERT_EQ(Le(ico, 4, 2), IconSizeTable.size());
    // The first image must follow the directory at once; with six entries that is byte 6 + 96 =
    // 102. It then moves past each image, so a gap or an overlap shows as a wrong offset.
    std::size_t end = 6 + 16 * IconSizeTable.size();
    for (std::size_t i = 0; i < IconSizeTable.size(); ++i) {
        const std::size_t entry = 6 + 16 * i;
        const int size = IconSizeTable[i];
        // One byte cannot hold 256, so the mask turns it into 0, which the icon format reads as
        // 256.
        EXPECT_EQ(ico[entry], size & 0xFF);
        EXPECT_EQ(ico[entry + 1], size & 0xFF);
        EXPECT_EQ(Le(ico, entry + 6, 2), 32u);
        const std::size_t length = Le(ico, entry + 8, 4), offset = Le(ico, entry + 12, 4);
        EXPECT_EQ(offset, end) << size;
        end = offset + length;
        ASSERT_LE(end, ico.size());
        if (size == 256) {
            EXPECT_EQ(std::vector<unsigned char>(ico.begin() + static_cast<std::ptrdiff_t>(offset),
                                                 ico.begin() + static_cast<std::ptrdiff_t>(offset + 8)),
                      (std::vector<unsigned char>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
        } else {
            EXPECT_EQ(Le(ico, offset, 4), 40u);
            EXPECT_EQ(Le(ico, offset + 4, 4), static_cast<std::uint32_t>(size));
            EXPECT_EQ(Le(ico, offset + 8, 4), static_cast<std::uint32_t>(size * 2));
            EXPECT_EQ(Le(ico, offset + 14, 2), 32u);
            // Mask rows hold one bit a pixel and are padded to 32 bits. For size 48 that is 2
            // words or 8 bytes a row, so 40 + 9216 + 384 = 9640 bytes.
            EXPECT_EQ(length, static_cast<std::size_t>(40 + size * size * 4 + (size + 31) / 32 * 4 * size));
        }
    }
    EXPECT_EQ(end, ico.size());
}

}  // namespace
