// The command line: each option, the start options it gives, and every way of getting it wrong.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lays out argc and argv as main gets them, the program's name first and a null after the last
// argument: {"--page", "7"} arrives with argc 3. The strings end with this call, so a result that
// pointed into them would dangle.
CommandLine Read(std::vector<std::string> arguments) {
    // The name goes in before any pointer is taken: inserting moves the strings, which would leave
    // earlier pointers stale.
    arguments.insert(arguments.begin(), "vornalis");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return ReadCommandLine(static_cast<int>(arguments.size()), argv.data());
}

// One command line and what reading it must give, error being "" where none is expected. The usage
// test compares only action and error, so windowed and firstPage in its rows go unchecked.
struct Case {
    std::vector<std::string> arguments;
    CommandAction action;
    int windowed;
    int firstPage;
    const char* error;
};

// The rows also fix how options combine: of two --page the last holds (3, then 5, gives 5), --win
// is enough for --window, and --help wins over --version in either order.
TEST(CommandLine, EachOptionGivesItsActionAndStartOptions) {
    const std::vector<Case> cases = {
        {{}, CommandAction::Run, 0, 1, ""},
        {{"--window"}, CommandAction::Run, 1, 1, ""},
        {{"--page", "7"}, CommandAction::Run, 0, 7, ""},
        {{"--page=12"}, CommandAction::Run, 0, 12, ""},
        {{"--page", "1", "--window"}, CommandAction::Run, 1, 1, ""},
        {{"--page", "3", "--page", "5"}, CommandAction::Run, 0, 5, ""},
        {{"--win"}, CommandAction::Run, 1, 1, ""},
        {{"--help"}, CommandAction::Help, 0, 1, ""},
        {{"--version"}, CommandAction::Version, 0, 1, ""},
        {{"--version", "--help"}, CommandAction::Help, 0, 1, ""},
        {{"--help", "--version"}, CommandAction::Help, 0, 1, ""},
        {{"--window", "--version"}, CommandAction::Version, 1, 1, ""},
    };
    for (const Case& c : cases) {
        const std::string name = ::testing::PrintToString(c.arguments);
        const CommandLine line = Read(c.arguments);
        EXPECT_EQ(line.action, c.action) << name;
        EXPECT_EQ(line.options.windowed, c.windowed) << name;
        EXPECT_EQ(line.options.firstPage, c.firstPage) << name;
        EXPECT_EQ(line.error, c.error) << name;
    }
}

// At the edges, "-" counts as an argument and not an option, "-1" after --page is taken as its
// value, "+3" and " 3" are refused although common number parsers take them, and a wrong option
// after --help still makes the line an error.
TEST(CommandLine, AnythingElseIsAUsageErrorThatNamesIt) {
    const std::vector<Case> cases = {
        {{"--fullscreen"}, CommandAction::Usage, 0, 1, "unknown option '--fullscreen'"},
        {{"-w"}, CommandAction::Usage, 0, 1, "unknown option '-w'"},
        {{"-"}, CommandAction::Usage, 0, 1, "unexpected argument '-'"},
        {{"issue.txt"}, CommandAction::Usage, 0, 1, "unexpected argument 'issue.txt'"},
        {{"--window", "extra"}, CommandAction::Usage, 0, 1, "unexpected argument 'extra'"},
        {{"--window=2"}, CommandAction::Usage, 0, 1, "'--window' takes no value"},
        {{"--page"}, CommandAction::Usage, 0, 1, "--page needs a page number"},
        {{"--page", "0"}, CommandAction::Usage, 0, 1, "--page takes a page from 1 to 12, not '0'"},
        {{"--page", "13"}, CommandAction::Usage, 0, 1, "--page takes a page from 1 to 12, not '13'"},
        {{"--page", "-1"}, CommandAction::Usage, 0, 1, "--page takes a page from 1 to 12, not '-1'"},
        {{"--page", "+3"}, CommandAction::Usage, 0, 1, "--page takes a page from 1 to 12, not '+3'"},
        {{"--page", " 3"}, CommandAction::Usage, 0, 1, "--page takes a page from 1 to 12, not ' 3'"},
        {{"--page", "3x"}, CommandAction::Usage, 0, 1, "--page takes a page from 1 to 12, not '3x'"},
        {{"--page", ""}, CommandAction::Usage, 0, 1, "--page takes a page from 1 to 12, not ''"},
        {{"--page", "99999999999999999999"},
         CommandAction::Usage,
         0,
         1,
         "--page takes a page from 1 to 12, not '99999999999999999999'"},
        {{"--help", "--nonsense"}, CommandAction::Usage, 0, 1, "unknown option '--nonsense'"},
    };
    for (const Case& c : cases) {
        const std::string name = ::testing::PrintToString(c.arguments);
        const CommandLine line = Read(c.arguments);
        EXPECT_EQ(line.action, c.action) << name;
        EXPECT_EQ(line.error, c.error) << name;
    }
}

// A refused line is read first, so that state left over from it would spoil the second reading.
TEST(CommandLine, ReadsEachCommandLineAfresh) {
    ASSERT_EQ(Read({"--bogus"}).action, CommandAction::Usage);
    const CommandLine line = Read({"--page", "4"});
    EXPECT_EQ(line.action, CommandAction::Run);
    EXPECT_EQ(line.options.firstPage, 4);
}

TEST(CommandLine, TheHelpNamesEveryOptionAndExitStatus) {
    const std::string help = HelpText("vornalis");
    // Searching back from position 0 can match only at the very start, so 0 means the help begins
    // with this line.
    EXPECT_EQ(help.rfind("Usage: vornalis [--window] [--page N]\n", 0), 0U) << help;
    for (const char* text :
         {"--window", "--page N", "--help", "--version", "  0    the reader ended it", "  1    a display was found",
          "  2    a command line", "  3    the display closed", "  255  no display was found"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
    // end - start is a line's length without its newline: the usage line ends at 37, so it counts
    // 37 and the next starts at 38. Text after the last newline is not measured.
    for (std::size_t start = 0, end = 0; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 80U) << help.substr(start, end - start);
}

TEST(CommandLine, TheVersionIsTheBuildsOnTheFirstLine) {
    const std::string version = VersionText("vornalis");
    // Only the first line is compared; were there no newline, substr would take the whole text.
    EXPECT_EQ(version.substr(0, version.find('\n')),
              "vornalis " VORNALIS_VERSION_TEXT ", the " VORNALIS_ISSUE_TEXT " issue");
}

}  // namespace
