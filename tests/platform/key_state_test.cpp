/*
 * Checks how the platform turns key-down and key-up calls into the word a query returns, and how
 * the app's Escape check reads that word. One parameterised test replays short scripts of presses,
 * releases and queries on a single key and compares the words read; two plain tests cover separate
 * keys, out-of-range codes and Escape. A query changes what the next one reads and the state
 * outlives a test, so each test resets it first and the order of calls matters.
 */
#include "platform/key_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "app/driver.h"
#include "platform/system.h"

namespace {

enum class Act { Down, Up, Query };

struct Case {
    const char* name;
    std::vector<Act> acts;
    std::vector<std::uint16_t> queries;  // what each Query reads, in order
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class KeyState : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { platform::ResetKeyState(); }
};

TEST_P(KeyState, ReadsDownNowAndPressedSinceThePreviousQuery) {
    std::vector<std::uint16_t> seen;
    for (Act act : GetParam().acts) {
        if (act == Act::Down) platform::KeyStateDown(platform::VkUp);
        if (act == Act::Up) platform::KeyStateUp(platform::VkUp);
        // The cast to 16 unsigned bits lets a word with bit 15 set compare as 0x8001 whatever the
        // sign of the returned type.
        if (act == Act::Query) seen.push_back(static_cast<std::uint16_t>(platform::KeyStateQuery(platform::VkUp)));
    }
    EXPECT_EQ(seen, GetParam().queries);
}

// Bit 15 (0x8000) says the key is down now, bit 0 that it was pressed since the previous query. A
// tap between queries therefore reads 0x0001, and that query uses the press up, so the next reads
// 0x0000.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyState,
    ::testing::Values(
        Case{"Untouched", {Act::Query}, {0x0000}},
        Case{"FreshPressThenHeld", {Act::Down, Act::Query, Act::Query}, {0x8001, 0x8000}},
        Case{"TappedBetweenQueries", {Act::Down, Act::Up, Act::Query, Act::Query}, {0x0001, 0x0000}},
        Case{"ReleasedAfterQuery", {Act::Down, Act::Query, Act::Up, Act::Query}, {0x8001, 0x0000}},
        Case{"PressedAgainWhileHeldIsFresh", {Act::Down, Act::Query, Act::Down, Act::Query}, {0x8001, 0x8001}}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

TEST(KeyStateKeys, KeysAreIndependentAndOutOfRangeCodesHaveNoState) {
    platform::ResetKeyState();
    platform::KeyStateDown(platform::VkDown);
    // A press of a code outside the range must be dropped without marking another key: VkUp still
    // reads 0 below.
    platform::KeyStateDown(300);
    EXPECT_EQ(platform::KeyStateQuery(platform::VkUp), 0);
    EXPECT_EQ(platform::KeyStateQuery(300), 0);
    EXPECT_EQ(platform::KeyStateQuery(-1), 0);
    EXPECT_EQ(static_cast<std::uint16_t>(platform::KeyStateQuery(platform::VkDown)), 0x8001);
}

TEST(EscapePressedTest, OnlyAFreshPressCounts) {
    platform::ResetKeyState();
    EXPECT_FALSE(EscapePressed());
    platform::KeyStateDown(platform::VkEscape);
    EXPECT_TRUE(EscapePressed());
    EXPECT_FALSE(EscapePressed()) << "held from the previous query";
    platform::KeyStateUp(platform::VkEscape);
    platform::KeyStateDown(platform::VkEscape);
    platform::KeyStateUp(platform::VkEscape);
    EXPECT_FALSE(EscapePressed()) << "pressed and released since the previous query reads 0x0001";
}

}  // namespace
