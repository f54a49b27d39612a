// Tune selection and mute through the recorded player calls.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music/embedded_tunes.h"
#include "support/program_state.h"

namespace {

// Each test drives the tune functions, then compares the recorded player calls with an exact list,
// so an extra, missing or reordered call fails it. Reading the calls also consumes them, so each
// expectation covers only what happened since the previous one.
class TunesTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        FillTuneTexts();
        FillTuneModules();
    }
    // The player calls since the last look.
    std::vector<std::string> Calls() {
        const std::vector<std::string>& log = headless::CallLog();
        // Copies the entries from index seen to the end. The log may only grow during a test: if
        // it shrank below seen, this start would lie past its end.
        std::vector<std::string> calls(log.begin() + static_cast<std::ptrdiff_t>(seen), log.end());
        seen = log.size();
        return calls;
    }
    // A recorded play is recognised by its module's byte size, so two tunes of equal size could
    // not be told apart here.
    static std::string Play(int tune) { return "XmPlay " + std::to_string(TuneTable[tune].size); }
    static void Tick(int frames) {
        for (int i = 0; i < frames; ++i) TickTuneCooldown();
    }
    std::size_t seen = 0;
};

// Each tune's row holds the module the build made for it, byte for byte.
TEST_F(TunesTest, TableHoldsEachBuiltModule) {
    for (int n = 1; n <= TuneCount; ++n) {
        std::ifstream in(VORNALIS_GENERATED_DIR "/tune" + std::to_string(n) + ".xm", std::ios::binary);
        ASSERT_TRUE(in) << "tune " << n;
        const std::string built{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A size mismatch ends the test here, before the byte comparison below.
        ASSERT_EQ(TuneTable[n].size, built.size()) << "tune " << n;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(TuneTable[n].module), TuneTable[n].size), built)
            << "tune " << n;
        const std::string header(reinterpret_cast<const char*>(TuneTable[n].module), 37);
        EXPECT_EQ(header.substr(0, 17), "Extended Module: ");
        EXPECT_EQ(TuneTable[n].gain, TuneGainTable[n]);
        EXPECT_GT(TuneTable[n].gain, 0.0);
        EXPECT_NE(std::string(TuneTable[n].title), "");
        EXPECT_NE(std::string(TuneTable[n].composer), "");
    }
}

TEST_F(TunesTest, PlayTuneStopsFirstAndPlaysOnlyRealTunes) {
    PlayTune(3);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"XmStop", Play(3)}));
    // Zero and TuneCount + 1 lie just outside the playable range: each still stops the player, but
    // neither starts a tune.
    PlayTune(0);
    PlayTune(TuneCount + 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"XmStop", "XmStop"}));
}

TEST_F(TunesTest, ATuneThePlayerRefusesIsKnownUnheardUntilOneIsHeard) {
    headless::SetPlayerAvailable(false);
    PlayTune(2);
    EXPECT_TRUE(TuneUnheard);
    headless::SetPlayerAvailable(true);
    TuneTabClick(3);
    EXPECT_FALSE(TuneUnheard);
    // The refused play of tune 2 is logged too, so refusal shows only in TuneUnheard.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"XmStop", Play(2), "XmStop", Play(3)}));
}

TEST_F(TunesTest, MuteSwitchesOffThenOnWithTheTuneRestarted) {
    CurrentTune = 2;
    MuteClick();
    EXPECT_EQ(MuteState, 1);
    EXPECT_EQ(TuneCooldown, 15);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"XmStop"}));
    // 15 - 14 leaves one frame, so the next click must change nothing.
    Tick(14);
    MuteClick();
    EXPECT_EQ(MuteState, 1) << "the cooldown has a frame to go";
    EXPECT_TRUE(Calls().empty());
    Tick(1);
    MuteClick();
    EXPECT_EQ(MuteState, 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"XmStop", Play(2)})) << "unmuting restarts the selected tune";
}

TEST_F(TunesTest, TabsChooseOtherTunesOnlyAndSwitchTheSoundOn) {
    TuneTabClick(1);
    EXPECT_TRUE(Calls().empty()) << "the current tune's tab is ignored";
    MuteClick();
    // Runs the cooldown out, so only the tab being the current one can explain the ignored click
    // below.
    Tick(15);
    // Discards the mute's own XmStop, which would otherwise fail the empty check below.
    Calls();
    TuneTabClick(1);
    EXPECT_EQ(MuteState, 1) << "also while muted";
    EXPECT_TRUE(Calls().empty());
    TuneTabClick(3);
    EXPECT_EQ(CurrentTune, 3);
    EXPECT_EQ(MuteState, 0);
    EXPECT_EQ(TuneCooldown, 15);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"XmStop", Play(3)}));
}

TEST_F(TunesTest, OneCooldownServesTheMuteAndTheTabs) {
    MuteClick();
    TuneTabClick(2);
    EXPECT_EQ(CurrentTune, 1) << "a mute click blocks a tab click in the same frame";
    Tick(15);
    TuneTabClick(2);
    TuneTabClick(3);
    EXPECT_EQ(CurrentTune, 2) << "after one tab is taken the others wait";
    // Taking tab 2 already switched the sound on and restarted the cooldown. If this click got
    // through, MuteState would be 1.
    MuteClick();
    EXPECT_EQ(MuteState, 0);
    // Five frames more than the 15 needed, showing that the count stops at 0 and does not go
    // negative.
    Tick(20);
    EXPECT_EQ(TuneCooldown, 0);
}

}  // namespace
