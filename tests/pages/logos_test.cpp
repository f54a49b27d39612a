// The issue's logos and headlines: each drawn with letters of its own, legible at 1x on black, signed by its
// artist, and worn alike wherever its group appears.
#include "support/logos.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "gfx/layout.h"
#include "gfx/screen.h"
#include "pages/content.h"
#include "pages/content_data.h"
#include "pages/markup.h"
#include "pages/page_view.h"
#include "pages/scroll.h"
#include "support/contrast.h"
#include "support/program_state.h"
#include "tools/pagec/pages.h"

namespace {

// The page that gives every group of the month its section and its logo.
constexpr int GroupPage = 5;

std::vector<std::string> PageText(int page) {
    const PageSource& source = PageSourceTable[page];
    return {source.lines, source.lines + source.count};
}

struct PlacedLogo {
    int page;
    logos::Logo logo;
};

std::vector<PlacedLogo> IssueLogos() {
    std::vector<PlacedLogo> all;
    for (int page = 1; page <= PageCount; ++page)
        for (const logos::Logo& logo : logos::FindLogos(PageText(page))) all.push_back({page, logo});
    return all;
}

std::string Shown(const std::vector<std::string>& shape) {
    std::string text;
    for (const std::string& row : shape) text += "\n    |" + row + "|";
    return text;
}

// The reader on small pages of its own: what is one logo, one letter, one tag.
TEST(LogoReader, FindsLogosTheirLettersAndTags) {
    const std::string B = "\xDB", U = "\xDF", L = "\xDC", S = "\xB1";
    const std::vector<std::string> page = {
        "",
        "  " + B + B + "  " + L + U + "  jv",  // two letters, and a tag
        "  " + B + B + "    " + S,             // the shade touches the second letter at its corner
        "",
        "  " + B + B,  // one empty line inside a logo
        "",
        "",
        " " + B + "\xC4\xC4 a table's line is no logo",
        "  " + U + U + U + U + "  ok",
        "",
        "   ok",  // too far below: not its tag
    };
    const std::vector<logos::Logo> found = logos::FindLogos(page);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, 1);
    EXPECT_EQ(found[0].lines.size(), 4u);
    EXPECT_EQ(found[0].tag, "jv");
    const auto letters = logos::Letters(found[0]);
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ(letters[0], (std::vector<std::string>{B + B, B + B}));
    EXPECT_EQ(letters[1], (std::vector<std::string>{L + U + " ", "  " + S}));
    EXPECT_EQ(letters[2], (std::vector<std::string>{B + B}));
    EXPECT_EQ(found[1].first, 8);
    EXPECT_EQ(found[1].tag, "ok");
}

TEST(LogoReader, CountsALetterTwoLogosDrawAlikeButNotOneLogoWornTwice) {
    const std::string B = "\xDB", U = "\xDF", L = "\xDC";
    const auto logo = [](const std::vector<std::string>& lines) { return logos::FindLogos(lines).front(); };
    const logos::Logo first = logo({B + L + "  " + U + U, B + U});
    const logos::Logo again = logo({B + L + "  " + U + U, B + U});
    const logos::Logo other = logo({" " + U + U + "   " + L + L});        // the same U U, elsewhere in its logo
    const logos::Logo apart = logo({B + L + "  " + U + L, B + U + " "});  // one cell differs, its own letters
    EXPECT_TRUE(logos::SharedLetters({first, again}).empty());
    const auto shared = logos::SharedLetters({first, again, other, apart});
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0].shape, (std::vector<std::string>{U + U}));
    EXPECT_EQ(shared[0].first, 0);
    EXPECT_EQ(shared[0].second, 1);
    EXPECT_EQ(shared[1].shape, (std::vector<std::string>{B + L, B + U}));
    EXPECT_EQ(shared[1].second, 2);
}

TEST(IssueLogos, NoTwoLogosShareALetterDrawnCellForCell) {
    const std::vector<PlacedLogo> placed = IssueLogos();
    std::vector<logos::Logo> all;
    std::size_t letters = 0;
    for (const PlacedLogo& p : placed) {
        all.push_back(p.logo);
        letters += logos::Letters(p.logo).size();
    }
    const auto shared = logos::SharedLetters(all);
    std::cout << placed.size() << " logos, " << letters << " letters, " << shared.size()
              << " drawn alike in two logos\n";
    for (const logos::SharedLetter& s : shared)
        ADD_FAILURE() << "page " << placed[static_cast<std::size_t>(s.first)].page << " line "
                      << placed[static_cast<std::size_t>(s.first)].logo.first << " and a later logo draw"
                      << Shown(s.shape);
}

TEST(IssueLogos, EveryPageOpensWithItsHeadlineOnItsThirdLine) {
    for (int page = 1; page <= PageCount; ++page) {
        const std::vector<logos::Logo> found = logos::FindLogos(PageText(page));
        ASSERT_FALSE(found.empty()) << "page " << page << " has no headline";
        EXPECT_EQ(found.front().first, 3) << "page " << page;
    }
}

TEST(IssueLogos, EveryLogoCarriesItsArtistsTag) {
    for (const PlacedLogo& p : IssueLogos()) {
        EXPECT_GE(p.logo.tag.size(), 2u) << "page " << p.page << " line " << p.logo.first;
        EXPECT_LE(p.logo.tag.size(), logos::MaxTag) << "page " << p.page << " line " << p.logo.first;
    }
}

// The tag signs the bottom word at its right: one empty cell past the last drawn cell of its line, in the
// bottom word, with a column of margin left; only art too wide for it puts the tag on the line under.
TEST(IssueLogos, EveryTagSitsOneCellPastTheBottomWordsLastLetter) {
    constexpr std::size_t MarginColumns = 1;
    const std::size_t lastColumn = static_cast<std::size_t>(MaxLineCharacters) - MarginColumns;
    for (const PlacedLogo& p : IssueLogos()) {
        const logos::Logo& logo = p.logo;
        const std::string where = "page " + std::to_string(p.page) + " line " + std::to_string(logo.first);
        std::size_t widest = 0, lastBlank = 0;
        for (std::size_t k = 0; k < logo.art.size(); ++k) {
            const std::size_t drawn = logo.art[k].find_last_not_of(' ');
            if (drawn == std::string::npos)
                lastBlank = k + 1;
            else
                widest = std::max(widest, drawn + 1);
        }
        if (logo.tagLine >= 0) {
            EXPECT_GT(widest + 1 + logo.tag.size(), lastColumn) << where << ": the tag fits beside the art";
            continue;
        }
        std::size_t tagRow = logo.lines.size();
        for (std::size_t k = 0; k < logo.lines.size(); ++k)
            if (logo.lines[k].find(logo.tag) != std::string::npos) tagRow = k;
        ASSERT_LT(tagRow, logo.lines.size()) << where << ": the tag is not written whole on one line";
        const std::string& line = logo.lines[tagRow];
        const std::size_t drawn = logo.art[tagRow].find_last_not_of(' ');
        ASSERT_NE(drawn, std::string::npos) << where;
        EXPECT_GE(tagRow, lastBlank) << where << ": the tag is not in the bottom word";
        EXPECT_EQ(line.find(logo.tag), drawn + 2) << where;
        EXPECT_EQ(line.size(), drawn + 2 + logo.tag.size()) << where;
        EXPECT_LE(line.size(), lastColumn) << where;
        for (std::size_t k = tagRow + 1; k < logo.art.size(); ++k)
            EXPECT_LT(logo.art[k].find_last_not_of(' '), drawn) << where << ": art below and right of the tag";
    }
}

// A group's logo outside its section is a copy of the one there, colours and all.
TEST_F(ProgramTest, AGroupWearsOneLogoWhereverItAppears) {
    LoadContentTable();
    ColourTagPass();
    std::vector<PlacedLogo> groups;
    for (const PlacedLogo& p : IssueLogos())
        if (p.page == GroupPage) groups.push_back(p);
    groups.erase(groups.begin());
    const auto colour = [](const PlacedLogo& p) { return LineColourTable[p.logo.first][p.page]; };
    int worn = 0;
    for (int page = 1; page <= PageCount; ++page) {
        if (page == GroupPage) continue;
        const std::vector<logos::Logo> found = logos::FindLogos(PageText(page));
        for (std::size_t k = 1; k < found.size(); ++k) {
            const PlacedLogo here{page, found[k]};
            const auto same = std::find_if(groups.begin(), groups.end(),
                                           [&](const PlacedLogo& g) { return g.logo.lines == here.logo.lines; });
            EXPECT_NE(same, groups.end())
                << "page " << page << " line " << found[k].first << " wears a logo its group's section does not";
            if (same != groups.end()) {
                EXPECT_EQ(colour(*same), colour(here)) << "page " << page;
            }
            ++worn;
        }
    }
    EXPECT_GT(worn, 0);
}

// The groups' logos take turns through the eight colours: none in more than its share, no two in a row alike.
TEST_F(ProgramTest, GroupLogosSpreadOverTheColours) {
    LoadContentTable();
    ColourTagPass();
    std::vector<int> colours;
    for (const logos::Logo& logo : logos::FindLogos(PageText(GroupPage)))
        colours.push_back(LineColourTable[logo.first][GroupPage]);
    colours.erase(colours.begin());
    ASSERT_FALSE(colours.empty());
    constexpr int TextColours = static_cast<int>(std::size(ColourTagTable));
    const int share = (static_cast<int>(colours.size()) + TextColours - 1) / TextColours;
    for (int c = 1; c <= TextColours; ++c)
        EXPECT_LE(std::count(colours.begin(), colours.end(), c), share) << ColourTagTable[c - 1];
    for (std::size_t k = 1; k < colours.size(); ++k) EXPECT_NE(colours[k], colours[k - 1]) << "logo " << k;
}

// Each logo and its tag as the page view draws them: every lit pixel at 3:1 or more against the black box.
TEST_F(ProgramTest, EveryPartOfALogoReadsAtThreeToOneOnBlack) {
    LoadContentTable();
    ColourTagPass();
    InitFontTables();
    double least = 21.0;
    for (const PlacedLogo& p : IssueLogos()) {
        LoadPage(p.page);
        ShownPage = p.page;
        const int lines = static_cast<int>(p.logo.lines.size()) + (p.logo.tagLine >= 0 ? 1 : 0);
        std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0u);
        DrawPageView(p.logo.first - 1);
        double worst = 21.0;
        for (int y = TextBoxY; y < TextBoxY + lines * LinePitch; ++y)
            for (int x = TextBoxX; x <= TextBoxX + TextBoxWidth; ++x) {
                const std::uint32_t pixel = FrameBuffer[x + ScreenWidth * y];
                if (pixel != 0) worst = std::min(worst, Contrast(Luminance(pixel), 0.0));
            }
        EXPECT_GE(worst, 3.0) << "page " << p.page << " line " << p.logo.first;
        least = std::min(least, worst);
    }
    std::cout << "the faintest part of any logo: " << least << ":1\n";
}

}  // namespace
