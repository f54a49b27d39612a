// The one way the tools read an input and write an output: only regular files, bounded before reading,
// every refusal in words that follow the file's name, and an output replaced whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/file_message.h"
#include "common/input_file.h"
#include "common/write_if_changed.h"

namespace {

namespace fs = std::filesystem;

// Drives the reading of inputs, the splitting of text into lines, the wording of messages and the
// replacing of outputs against real files on disk. Each test runs in a fresh folder of its own,
// makes the files, links and FIFOs it needs there, and compares results and refusals word for
// word. Outputs handed to the reading and splitting calls may start with left over contents, to
// show that a refusal empties them. The bound here, 10 bytes and 3 lines, lets short literals
// reach it exactly or pass it by one.
constexpr FileBound SmallBound{"a test file", 10, 3};

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name keeps the tests out of each other's folders. It can be asked for
        // here because a test is already current when SetUp runs; outside one, current_test_info()
        // is null.
        dir_ = fs::path(::testing::TempDir()) /
               ("files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Whatever an interrupted run left must go first: mkfifo and create_symlink fail on a name
        // that is taken.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Make(const std::string& name, const std::string& bytes) const {
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before its path is returned.
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in the folder, to see that no temporary file stays behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        // A directory is listed in no set order, so the names are sorted to be compared with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

TEST_F(Files, OnlyARegularFileWithinItsBoundIsRead) {
    const std::string fifo = Path("fifo");
    // A plain open for reading blocks on a FIFO without a writer, so a reader that tried it would
    // hang here rather than fail.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Each link names the other, relative to the folder both are in, so following either never
    // ends. The first can be made before the second exists, as a link's target is not checked.
    fs::create_symlink("loop-b", Path("loop-a"));
    fs::create_symlink("loop-a", Path("loop-b"));
    fs::create_directory(Path("folder"));
    fs::create_symlink(Make("target", "held"), Path("link"));
    // Ten bytes pass and eleven do not: the bound itself is allowed. The whole table is built
    // before the first read, so the file 'ten' exists when 'ten/below' looks for something beneath
    // it, which is another error than a missing name.
    const struct {
        std::string path;
        bool read;
        std::string bytes;  // or the problem
    } cases[] = {
        {Make("ten", "0123456789"), true, "0123456789"},
        {Make("empty", ""), true, ""},
        {Path("link"), true, "held"},
        {Make("eleven", "0123456789A"), false, "11 bytes, over the bound of 10 bytes for a test file"},
        {fifo, false, "not a regular file (a FIFO)"},
        {"/dev/zero", false, "not a regular file (a device)"},
        {"/dev/full", false, "not a regular file (a device)"},
        {Path("folder"), false, "not a regular file (a folder)"},
        {Path("loop-a"), false, "not a regular file (a loop of symbolic links)"},
        {Path("missing"), false, "does not exist"},
        {Path("ten/below"), false, "cannot be read: Not a directory"},
    };
    for (const auto& c : cases) {
        std::string bytes = "left over";
        InputProblem problem;
        EXPECT_EQ(ReadInputFile(c.path, SmallBound, bytes, problem), c.read) << c.path;
        EXPECT_EQ(c.read ? bytes : problem.message, c.bytes) << c.path;
        if (!c.read) {
            EXPECT_EQ(bytes, "") << c.path;
        }
        EXPECT_EQ(problem.line, 0) << c.path;
    }
}

// A file that reports no size, as many in /proc do, is still held to the bound by what it holds.
TEST_F(Files, AFileThatReportsNoSizeIsHeldToTheBoundByWhatItHolds) {
    std::string bytes;
    InputProblem problem;
    // The premise of the test: if the size were reported, the bound could be held against it and
    // the calls below would prove nothing.
    ASSERT_EQ(fs::file_size("/proc/self/status"), 0u);
    // The line bound of 0 does not stop this read, though the file has lines; only the bytes are
    // held to a bound here.
    EXPECT_TRUE(ReadInputFile("/proc/self/status", {"a status", 1 << 20, 0}, bytes, problem)) << problem.message;
    EXPECT_EQ(bytes.rfind("Name:", 0), 0u);
    // With no size to quote, the refusal says 'more than 10 bytes', where a file that reports its
    // size gets the exact count, such as 11 bytes.
    EXPECT_FALSE(ReadInputFile("/proc/self/status", SmallBound, bytes, problem));
    EXPECT_EQ(problem.message, "more than 10 bytes, over the bound of 10 bytes for a test file");
}

TEST_F(Files, TextLosesItsByteOrderMarkAndLineEndsButNotALoneCr) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
        int problemLine;  // 0: split
        std::string problem;
    } cases[] = {
        {"", {}, 0, ""},
        {"one", {"one"}, 0, ""},
        {"one\ntwo\n", {"one", "two"}, 0, ""},
        {"one\r\n\r\ntwo\r\n", {"one", "", "two"}, 0, ""},
        {"\xEF\xBB\xBFone\n", {"one"}, 0, ""},
        // Only the first byte order mark is one; another is text for the reader to refuse.
        {"\xEF\xBB\xBF\xEF\xBB\xBFone\n", {"\xEF\xBB\xBFone"}, 0, ""},
        {"one\n\xEF\xBB\xBFtwo\n", {"one", "\xEF\xBB\xBFtwo"}, 0, ""},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}, 0, ""},
        {"one\rtwo\rthree\r", {}, 1, "a lone CR (carriage return); lines end in LF or CR LF, not in CR alone"},
        {"one\ntwo\r", {}, 2, "a lone CR (carriage return); lines end in LF or CR LF, not in CR alone"},
        {"one\ntw\ro\n", {}, 2, "a lone CR (carriage return); lines end in LF or CR LF, not in CR alone"},
        {"1\n2\n3\n", {"1", "2", "3"}, 0, ""},
        {"1\n2\n3\n4", {}, 0, "more than 3 lines, over the bound for a test file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = {"left over"};
        InputProblem problem;
        EXPECT_EQ(SplitTextLines(c.text, SmallBound, lines, problem), c.problem.empty()) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(problem.line, c.problemLine) << c.text;
        EXPECT_EQ(problem.message, c.problem) << c.text;
    }
}

TEST_F(Files, AMessageShowsControlCharactersAsCodes) {
    const char message[] = "'\0' and '\x1b' and '\x7f' and '\xC3\xA9'";
    // sizeof counts the NULs inside the array as well as the terminator, which is taken off again.
    // The name is shown in codes too, so a line feed in it cannot break the message in two; é is
    // no control character and stays as it is.
    EXPECT_EQ(FileMessage("a\nb.txt", 3, std::string(message, sizeof message - 1)),
              "aU+000Ab.txt:3: 'U+0000' and 'U+001B' and 'U+007F' and 'é'");
    EXPECT_EQ(FileMessage("page.txt", 0, "\ttab"), "page.txt: U+0009tab");
}

TEST_F(Files, AnOutputIsReplacedWholeAndLeftAloneWhenTheSame) {
    const std::string out = Path("out.txt");
    std::string problem;
    ASSERT_TRUE(WriteIfChanged(out, std::string("first"), problem)) << problem;
    EXPECT_EQ(Read(out), "first");
    // The mask can only be read by setting another, so it is set to 0 and put straight back. A
    // mask of 022, for example, makes the expected mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(fs::status(out).permissions(), static_cast<fs::perms>(0666 & ~mask));

    // The same bytes again: the file and its time stay.
    const auto then = fs::last_write_time(out) - std::chrono::hours(1);
    // An hour back, so that a rewrite would show even where the file system keeps coarse times.
    fs::last_write_time(out, then);
    // The inode number tells a replaced file from one that was written in place: a rename over the
    // path brings in another inode.
    const auto inode = [](const std::string& path) {
        struct stat status {};
        stat(path.c_str(), &status);
        return status.st_ino;
    };
    const ino_t before = inode(out);
    ASSERT_TRUE(WriteIfChanged(out, std::string("first"), problem)) << problem;
    EXPECT_EQ(fs::last_write_time(out), then);
    EXPECT_EQ(inode(out), before);

    // New bytes: a new file renamed over it, keeping its mode, and nothing else left in the folder.
    fs::permissions(out, static_cast<fs::perms>(0640));
    ASSERT_TRUE(WriteIfChanged(out, std::string("second, longer"), problem)) << problem;
    EXPECT_EQ(Read(out), "second, longer");
    // The old file is still there while the new one is written, so the two cannot share an inode
    // number.
    EXPECT_NE(inode(out), before);
    EXPECT_EQ(fs::status(out).permissions(), static_cast<fs::perms>(0640));
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(Files, AnOutputThroughALinkReplacesTheFileItNames) {
    fs::create_directory(Path("real"));
    const std::string target = Make("real/out.txt", "old");
    fs::create_symlink(target, Path("out.txt"));
    std::string problem;
    ASSERT_TRUE(WriteIfChanged(Path("out.txt"), std::string("new"), problem)) << problem;
    // Renaming over the link's own path would have turned the link into a file and left the target
    // with its old bytes.
    EXPECT_TRUE(fs::is_symlink(Path("out.txt")));
    EXPECT_EQ(Read(target), "new");
}

// Nothing but a regular file is compared or written: a device is never read, a FIFO never opened.
TEST_F(Files, AnOutputThatIsNoRegularFileIsAClearError) {
    const std::string fifo = Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(Path("folder"));
    fs::create_symlink("loop-b", Path("loop-a"));
    fs::create_symlink("loop-a", Path("loop-b"));
    const struct {
        std::string path;
        std::string problem;
    } cases[] = {
        {Path("folder"), "cannot be written: not a regular file (a folder)"},
        {fifo, "cannot be written: not a regular file (a FIFO)"},
        {"/dev/full", "cannot be written: not a regular file (a device)"},
        {"/dev/zero", "cannot be written: not a regular file (a device)"},
        {Path("loop-a"), "cannot be written: not a regular file (a loop of symbolic links)"},
        {Path("missing/out.txt"), "cannot be written: No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(WriteIfChanged(c.path, std::string(), problem)) << c.path;
        EXPECT_EQ(problem, c.problem) << c.path;
    }
    // Neither a temporary file nor the folder 'missing' was made on the way to a refusal.
    EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "folder", "loop-a", "loop-b"}));
}

}  // namespace
