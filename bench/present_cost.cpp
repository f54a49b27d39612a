// What presenting costs in a real X server, beside the floor of what the frames need.
//
// usage: present_cost [--long] [--rounds N] [--sizes WxH,...] [--naive COMMAND] [--perf STATE] PROBE PROGRAM...
//   PROBE     the library built from bench/present_probe.cpp, which counts the pictures a program sends
//   PROGRAM   a build of the program (a command, its words split at spaces), run full screen
//   --naive   a plain SDL program that sends its whole picture every frame, measured as one state
//   --long    five rounds at 800x600, 1920x1080 and 2560x1440; else one round at the first and last
//   --perf    records each program's main thread in that state (rest, scrolling, ...) with perf, into
//             perf-SIZE-N-STATE.data in the current folder, N the program's place on the line
//
// Each program runs on an Xvfb of its own with a window manager and is driven through the same schedule:
// the splash's dissolve, its fade-out after a click, rest once the ticker is full and the glows are gone,
// a page switch, and holding Down on page 5. In each state the processor time per picture of the
// program's main thread (its sound thread aside) and of the X server, from /proc, and the pictures a
// second, from the probe. The floor, in the same round: the states' frames made on the scripted platform,
// scaled to the display and compared pixel by pixel, each row from its first to its last changed pixel;
// a bare client's cold copy of those bytes and its XShm put of them, with the X server's time. Every
// figure is the median of the rounds; the programs and the floor take turns, so all see the same machine.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dirent.h>
#include <emmintrin.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/program_states.h"
#include "platform/common/displayed_picture.h"
#include "platform/common/fit.h"
#include "platform/common/shown_picture.h"
#include "platform/framebuffer_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FramesPerSecond = 60;

// ---- The floor's frames: the program on the scripted platform, scaled to the display ----

// Of each output row, the columns that changed from the frame before.
using FrameChanges = std::vector<platform::Span>;

struct ScriptedRun {
    Schedule schedule;
    std::array<std::vector<FrameChanges>, StateCount> frames;
    std::array<double, StateCount> changedPixels{};  // a frame, each pixel that differs counted
};

FrameChanges Compare(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& now, int width,
                     int height, double& changed) {
    FrameChanges changes(static_cast<std::size_t>(height), platform::NoSpan);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* a = &before[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
        const std::uint32_t* b = &now[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
        platform::Span& span = changes[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x)
            if (a[x] != b[x]) {
                ++changed;
                span.first = std::min(span.first, x);
                span.last = x;
            }
    }
    return changes;
}

// The states' frames as the SDL window's surface shows them on a display of that size, and what changed in
// each from the one before.
ScriptedRun RunScripted(int displayWidth, int displayHeight) {
    ScriptedRun run;
    platform::DisplayedPicture displayed;
    displayed.Open(platform::ScreenWidth, platform::ScreenHeight);
    displayed.Place(displayWidth, displayHeight);
    const platform::Fit& fit = displayed.Placed();
    std::vector<std::uint32_t> before(static_cast<std::size_t>(fit.width) * static_cast<std::size_t>(fit.height));
    std::vector<std::uint32_t> now = before;
    int last = -1;
    run.schedule = RunThroughStates([&](int state, int frame, const std::uint32_t* pixels) {
        displayed.Show(pixels, true, now.data(), fit.width);
        const std::size_t s = static_cast<std::size_t>(state);
        if (frame == last + 1)
            run.frames[s].push_back(Compare(before, now, fit.width, fit.height, run.changedPixels[s]));
        last = frame;
        std::swap(before, now);
    });
    for (int state = 0; state < StateCount; ++state) {
        const std::size_t s = static_cast<std::size_t>(state);
        if (!run.frames[s].empty()) run.changedPixels[s] /= static_cast<double>(run.frames[s].size());
    }
    return run;
}

// ---- Processes ----

struct Child {
    pid_t pid = -1;
};

std::vector<std::string> Words(const std::string& command) {
    std::istringstream in(command);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Starts argv with the environment and these settings over it; -1 where it could not.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& settings, int keepOpen = -1) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(settings.begin(), settings.end(),
                                          [&](const std::string& s) { return s.rfind(name + "=", 0) == 0; });
        if (!replaced && name != "WAYLAND_DISPLAY") environment.push_back(entry);
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepOpen) close(fd);
        execvpe(args[0], args.data(), env.data());
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool OnPath(const char* tool) {
    const char* path = std::getenv("PATH");
    std::istringstream in(path != nullptr ? path : "");
    for (std::string folder; std::getline(in, folder, ':');)
        if (access((folder + "/" + tool).c_str(), X_OK) == 0) return true;
    return false;
}

// Nanoseconds on the processor of one thread, or of every thread of a process.
std::int64_t ThreadTime(pid_t pid, pid_t thread) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(thread) + "/schedstat");
    std::int64_t ns = 0;
    in >> ns;
    return ns;
}
std::int64_t ProcessTime(pid_t pid) {
    const std::string folder = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = opendir(folder.c_str());
    if (tasks == nullptr) return 0;
    std::int64_t ns = 0;
    while (const dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ns += ThreadTime(pid, std::atoi(entry->d_name));
    closedir(tasks);
    return ns;
}

double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

// ---- The X server ----

// A fresh Xvfb of that size with a window manager, and a connection to it.
class Server {
public:
    bool Start(int width, int height) {
        int pipe[2];
        if (::pipe(pipe) != 0) return false;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipe[1]), "-screen", "0", screen, "-nolisten", "tcp"}, {},
                      pipe[1]);
        close(pipe[1]);
        std::string number;
        char c = 0;
        while (read(pipe[0], &c, 1) == 1 && c != '\n') number += c;
        close(pipe[0]);
        if (number.empty()) return false;
        name_ = ":" + number;
        display_ = XOpenDisplay(name_.c_str());
        if (display_ == nullptr) return false;
        if (OnPath("openbox")) {
            wm_ = Spawn({"openbox"}, {"DISPLAY=" + name_});
            const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
            for (int i = 0; i < 300 && !HasProperty(check); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
    ~Server() {
        if (display_ != nullptr) XCloseDisplay(display_);
        Stop(wm_);
        Stop(xvfb_);
    }
    pid_t Pid() const { return xvfb_; }
    const std::string& Name() const { return name_; }
    Display* Connection() const { return display_; }

private:
    bool HasProperty(Atom atom) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const int got = XGetWindowProperty(display_, DefaultRootWindow(display_), atom, 0, 1, False, AnyPropertyType,
                                           &type, &format, &items, &after, &data);
        if (data != nullptr) XFree(data);
        return got == Success && items > 0;
    }

    pid_t xvfb_ = -1;
    pid_t wm_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

// ---- A measured run of a program ----

struct Figures {
    double program = 0;   // ms a picture
    double server = 0;    // ms a picture
    double pictures = 0;  // a second
};

struct Sample {
    Clock::time_point at;
    std::int64_t program;
    std::int64_t server;
    std::uint64_t pictures;
};

Figures Between(const Sample& a, const Sample& b) {
    const double pictures = static_cast<double>(b.pictures - a.pictures);
    const double seconds = std::chrono::duration<double>(b.at - a.at).count();
    if (pictures <= 0 || seconds <= 0) return {};
    return {static_cast<double>(b.program - a.program) / 1e6 / pictures,
            static_cast<double>(b.server - a.server) / 1e6 / pictures, pictures / seconds};
}

// The probe's count, in a file both processes map.
class PictureCount {
public:
    PictureCount() {
        char name[] = "/tmp/present-count-XXXXXX";
        const int file = mkstemp(name);
        path_ = name;
        if (file < 0) return;
        if (ftruncate(file, 4096) == 0) {
            void* mapped = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
            if (mapped != MAP_FAILED) count_ = static_cast<std::atomic<std::uint64_t>*>(mapped);
        }
        close(file);
    }
    ~PictureCount() {
        if (count_ != nullptr) munmap(count_, 4096);
        unlink(path_.c_str());
    }
    std::uint64_t Now() const { return count_ != nullptr ? count_->load() : 0; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::atomic<std::uint64_t>* count_ = nullptr;
};

// The screen pixel at the centre of picture pixel (x, y).
std::string ScreenPoint(const platform::Fit& fit, int x, int y) {
    const long long sx = fit.x + (2LL * x + 1) * fit.width / (2 * platform::ScreenWidth);
    const long long sy = fit.y + (2LL * y + 1) * fit.height / (2 * platform::ScreenHeight);
    return std::to_string(sx) + " " + std::to_string(sy);
}

void Send(const Server& server, const platform::Fit& fit, const Action& action) {
    std::vector<std::string> words{"xdotool"};
    switch (action.input) {
        case Input::Move: {
            const std::vector<std::string> at = Words(ScreenPoint(fit, action.x, action.y));
            words.insert(words.end(), {"mousemove", at[0], at[1]});
            break;
        }
        case Input::Press: words.insert(words.end(), {"mousedown", "1"}); break;
        case Input::Release: words.insert(words.end(), {"mouseup", "1"}); break;
        case Input::KeyDown: words.insert(words.end(), {"keydown", "Down"}); break;
        case Input::KeyUp: words.insert(words.end(), {"keyup", "Down"}); break;
    }
    const pid_t pid = Spawn(words, {"DISPLAY=" + server.Name()});
    if (pid > 0) waitpid(pid, nullptr, 0);
}

using StateFigures = std::array<Figures, StateCount>;

// Runs the program on a fresh server through the schedule; a plain program (whole) sends the same picture
// every frame, measured as one state for two seconds after its first second. Empty where it never showed
// a picture.
bool MeasureProgram(const std::string& command, bool whole, const std::string& probe, int width, int height,
                    const Schedule& schedule, int profiled, const std::string& profile, StateFigures& figures) {
    Server server;
    if (!server.Start(width, height)) return false;
    const platform::Fit fit = platform::FitPicture(platform::ScreenWidth, platform::ScreenHeight, width, height);
    PictureCount count;
    const pid_t pid = Spawn(Words(command), {"DISPLAY=" + server.Name(), "LD_PRELOAD=" + probe,
                                             "PRESENT_COUNT_FILE=" + count.Path(), "SDL_AUDIODRIVER=dummy"});
    const auto sample = [&] {
        return Sample{Clock::now(), ThreadTime(pid, pid), ProcessTime(server.Pid()), count.Now()};
    };
    const Clock::time_point started = Clock::now();
    while (count.Now() == 0 && Clock::now() - started < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bool shown = count.Now() > 0;
    if (shown && whole) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const Sample a = sample();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        figures.fill(Between(a, sample()));
    } else if (shown) {
        // The dissolve begins three seconds after the first picture.
        const Clock::time_point zero = Clock::now() + std::chrono::milliseconds(3000 + 1000 / FramesPerSecond);
        const auto when = [&](int frame) {
            return zero + std::chrono::microseconds(frame * 1000000LL / FramesPerSecond);
        };
        struct Due {
            int frame;
            int action;  // an index into the actions, or -1 - state for a window's start, -1 - StateCount -
                         // state for its end
        };
        std::vector<Due> due;
        for (std::size_t i = 0; i < schedule.actions.size(); ++i)
            due.push_back({schedule.actions[i].frame, static_cast<int>(i)});
        for (int state = 0; state < StateCount; ++state) {
            due.push_back({schedule.windows[static_cast<std::size_t>(state)].from, -1 - state});
            due.push_back({schedule.windows[static_cast<std::size_t>(state)].to, -1 - StateCount - state});
        }
        std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.frame < b.frame; });
        std::array<Sample, StateCount> from{};
        for (const Due& d : due) {
            std::this_thread::sleep_until(when(d.frame));
            if (d.action >= 0) {
                Send(server, fit, schedule.actions[static_cast<std::size_t>(d.action)]);
            } else if (d.action >= -StateCount) {
                const int state = -1 - d.action;
                if (state == profiled) {
                    const StateWindow& window = schedule.windows[static_cast<std::size_t>(state)];
                    const double seconds = static_cast<double>(window.to - window.from) / FramesPerSecond;
                    Spawn({"perf", "record", "-q", "-F", "4000", "-g", "-t", std::to_string(pid), "-o", profile, "--",
                           "sleep", std::to_string(seconds)},
                          {});
                }
                from[static_cast<std::size_t>(state)] = sample();
            } else {
                const int state = -1 - StateCount - d.action;
                figures[static_cast<std::size_t>(state)] = Between(from[static_cast<std::size_t>(state)], sample());
            }
        }
    }
    Stop(pid);
    return shown;
}

// ---- The floor ----

// Each row's changed columns, in rectangles as the program's own rule joins rows.
std::vector<platform::Band> Rectangles(const FrameChanges& changes) {
    platform::BandList bands;
    for (int y = 0; y < static_cast<int>(changes.size()); ++y) {
        const platform::Span& span = changes[static_cast<std::size_t>(y)];
        if (span.first <= span.last) bands.Add(y, span);
    }
    return bands.Bands();
}

struct FloorFigures {
    double copy = 0;    // ms a frame, the client's cold copy of the changed bytes
    double put = 0;     // ms a frame, the client's XShm puts and the round trip that ends them
    double server = 0;  // ms a frame
    double pixels = 0;  // changed pixels a frame (each row first to last)
    double requests = 0;
};

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void FlushLines(const void* start, std::size_t bytes) {
    const auto* p = static_cast<const char*>(start);
    for (std::size_t at = 0; at < bytes; at += 64) _mm_clflush(p + at);
    _mm_clflush(p + bytes - 1);
}

// Sends each state's frames, at 60 a second, as a bare client would: the changed bytes copied cold into a
// shared-memory image, then put.
bool MeasureFloor(int width, int height, const platform::Fit& fit,
                  const std::array<std::vector<FrameChanges>, StateCount>& frames,
                  std::array<FloorFigures, StateCount>& figures) {
    Server server;
    if (!server.Start(width, height)) return false;
    Display* display = server.Connection();
    if (XShmQueryExtension(display) == False) return false;
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0;
    const ::Window window = XCreateWindow(
        display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 24,
        InputOutput, DefaultVisual(display, screen), CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, window);
    XShmSegmentInfo segment{};
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, nullptr, &segment,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr) return false;
    segment.shmid =
        shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height),
               IPC_CREAT | 0600);
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    std::vector<std::uint32_t> source(static_cast<std::size_t>(fit.width) * static_cast<std::size_t>(fit.height),
                                      0x00406080u);
    std::memset(image->data, 0, static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height));
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::ptrdiff_t pitch = image->bytes_per_line / 4;
    auto* const origin = reinterpret_cast<std::uint32_t*>(image->data) + fit.y * pitch + fit.x;
    for (int state = 0; state < StateCount; ++state) {
        const std::vector<FrameChanges>& list = frames[static_cast<std::size_t>(state)];
        FloorFigures& f = figures[static_cast<std::size_t>(state)];
        f = {};
        if (list.empty()) continue;
        std::vector<std::vector<platform::Band>> rects;
        for (const FrameChanges& changes : list) rects.push_back(Rectangles(changes));
        const std::int64_t serverBefore = ProcessTime(server.Pid());
        Clock::time_point next = Clock::now();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const FrameChanges& changes = list[i];
            for (int y = 0; y < fit.height; ++y) {
                const platform::Span& span = changes[static_cast<std::size_t>(y)];
                if (span.first > span.last) continue;
                const std::size_t bytes = static_cast<std::size_t>(span.last - span.first + 1) * 4;
                FlushLines(&source[static_cast<std::size_t>(y) * static_cast<std::size_t>(fit.width) +
                                   static_cast<std::size_t>(span.first)],
                           bytes);
                FlushLines(origin + y * pitch + span.first, bytes);
                f.pixels += span.last - span.first + 1;
            }
            _mm_mfence();
            const double copyStart = ThreadSeconds();
            for (int y = 0; y < fit.height; ++y) {
                const platform::Span& span = changes[static_cast<std::size_t>(y)];
                if (span.first <= span.last)
                    std::memcpy(origin + y * pitch + span.first,
                                &source[static_cast<std::size_t>(y) * static_cast<std::size_t>(fit.width) +
                                        static_cast<std::size_t>(span.first)],
                                static_cast<std::size_t>(span.last - span.first + 1) * 4);
            }
            const double putStart = ThreadSeconds();
            for (const platform::Band& r : rects[i])
                XShmPutImage(display, window, gc, image, fit.x + r.left, fit.y + r.top, fit.x + r.left, fit.y + r.top,
                             static_cast<unsigned>(r.right - r.left + 1), static_cast<unsigned>(r.bottom - r.top + 1),
                             False);
            XSync(display, False);
            const double putEnd = ThreadSeconds();
            f.copy += putStart - copyStart;
            f.put += putEnd - putStart;
            f.requests += static_cast<double>(rects[i].size());
            next += std::chrono::microseconds(1000000 / FramesPerSecond);
            std::this_thread::sleep_until(next);
        }
        const double n = static_cast<double>(list.size());
        f.copy *= 1e3 / n;
        f.put *= 1e3 / n;
        f.server = static_cast<double>(ProcessTime(server.Pid()) - serverBefore) / 1e6 / n;
        f.pixels /= n;
        f.requests /= n;
    }
    XShmDetach(display, &segment);
    XFreeGC(display, gc);
    XDestroyImage(image);
    shmdt(segment.shmaddr);
    return true;
}

// ---- The table ----

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Column {
    std::string name;
    bool whole;
    std::array<std::vector<Figures>, StateCount> rounds;
};

void PrintSize(int width, int height, int rounds, double loadBefore, double loadAfter,
               const std::array<double, StateCount>& changedPixels,
               const std::array<std::vector<FloorFigures>, StateCount>& floors, const std::vector<Column>& columns) {
    std::printf("\n%dx%d: medians of %d round%s, load average %.1f to %.1f\n", width, height, rounds,
                rounds == 1 ? "" : "s", loadBefore, loadAfter);
    std::printf(
        "  processor time a picture in ms: the program's main thread, the X server, both; %% of a core at\n"
        "  the pictures a second it kept; both as a multiple of the floor's. The floor's pixels: each row\n"
        "  from its first to its last changed pixel, and of them those that changed\n");
    std::printf("  %-12s %-42s %8s %8s %8s %7s %6s %8s\n", "state", "", "program", "X", "both", "% core", "pics/s",
                "x floor");
    for (int state = 0; state < StateCount; ++state) {
        const auto& floorRounds = floors[static_cast<std::size_t>(state)];
        const auto pick = [&](double FloorFigures::*field) {
            std::vector<double> v;
            for (const FloorFigures& f : floorRounds) v.push_back(f.*field);
            return Median(v);
        };
        const double floorProgram = pick(&FloorFigures::copy) + pick(&FloorFigures::put);
        const double floorServer = pick(&FloorFigures::server);
        const double floorBoth = floorProgram + floorServer;
        char label[64];
        std::snprintf(label, sizeof label, "floor (%.0fk px, %.0fk changed, %.0f puts)",
                      pick(&FloorFigures::pixels) / 1000, changedPixels[static_cast<std::size_t>(state)] / 1000,
                      pick(&FloorFigures::requests));
        std::printf("  %-12s %-42s %8.3f %8.3f %8.3f %7.2f %6.1f %8s\n", StateNames[state], label, floorProgram,
                    floorServer, floorBoth, floorBoth * FramesPerSecond / 10, static_cast<double>(FramesPerSecond),
                    "1.00");
        for (const Column& column : columns) {
            const auto& runs = column.rounds[static_cast<std::size_t>(state)];
            std::vector<double> program;
            std::vector<double> server;
            std::vector<double> both;
            std::vector<double> pictures;
            std::vector<double> share;
            for (const Figures& f : runs) {
                program.push_back(f.program);
                server.push_back(f.server);
                both.push_back(f.program + f.server);
                pictures.push_back(f.pictures);
                share.push_back((f.program + f.server) * f.pictures / 10);
            }
            const double b = Median(both);
            std::printf("  %-12s %-42s %8.3f %8.3f %8.3f %7.2f %6.1f %8.2f\n", "", column.name.c_str(), Median(program),
                        Median(server), b, Median(share), Median(pictures), floorBoth > 0 ? b / floorBoth : 0.0);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool longRun = false;
    int rounds = 0;
    std::string sizes;
    std::string naive;
    int profiled = -1;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--long") {
            longRun = true;
        } else if (a == "--rounds" && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (a == "--sizes" && i + 1 < argc) {
            sizes = argv[++i];
        } else if (a == "--naive" && i + 1 < argc) {
            naive = argv[++i];
        } else if (a == "--perf" && i + 1 < argc) {
            const std::string state = argv[++i];
            for (int s = 0; s < StateCount; ++s)
                if (state == StateNames[s]) profiled = s;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() < 2) {
        std::fprintf(stderr,
                     "usage: present_cost [--long] [--rounds N] [--sizes WxH,...] [--naive COMMAND] PROBE "
                     "PROGRAM...\n");
        return 2;
    }
    for (const char* tool : {"Xvfb", "xdotool"})
        if (!OnPath(tool)) {
            std::printf("present_cost: %s is not installed, nothing measured (make deps installs it)\n", tool);
            return 0;
        }
    if (rounds <= 0) rounds = longRun ? 5 : 1;
    if (sizes.empty()) sizes = longRun ? "800x600,1920x1080,2560x1440" : "800x600,2560x1440";
    const std::string probe = positional[0];
    std::vector<Column> columns;
    for (std::size_t i = 1; i < positional.size(); ++i) columns.push_back({positional[i], false, {}});
    if (!naive.empty()) columns.push_back({naive + " software", true, {}});

    const Schedule schedule = RunThroughStates(nullptr);
    std::printf("present_cost: %zu program%s, %d round%s; each run about %.0f s\n", columns.size(),
                columns.size() == 1 ? "" : "s", rounds, rounds == 1 ? "" : "s",
                3.5 + static_cast<double>(schedule.end) / FramesPerSecond);
    std::fflush(stdout);
    std::istringstream sizeList(sizes);
    for (std::string size; std::getline(sizeList, size, ',');) {
        const int width = std::atoi(size.c_str());
        const int height = std::atoi(size.c_str() + size.find('x') + 1);
        const platform::Fit fit = platform::FitPicture(platform::ScreenWidth, platform::ScreenHeight, width, height);
        const ScriptedRun scripted = RunScripted(width, height);
        std::array<std::vector<FloorFigures>, StateCount> floors;
        for (Column& column : columns)
            for (auto& r : column.rounds) r.clear();
        const double loadBefore = LoadAverage();
        for (int round = 0; round < rounds; ++round) {
            std::array<FloorFigures, StateCount> floor{};
            if (MeasureFloor(width, height, fit, scripted.frames, floor))
                for (int s = 0; s < StateCount; ++s)
                    floors[static_cast<std::size_t>(s)].push_back(floor[static_cast<std::size_t>(s)]);
            for (std::size_t c = 0; c < columns.size(); ++c) {
                Column& column = columns[c];
                StateFigures figures{};
                const std::string profile = "perf-" + size + "-" + std::to_string(c + 1) + "-" +
                                            (profiled >= 0 ? StateNames[profiled] : "") + ".data";
                if (!MeasureProgram(column.name, column.whole, probe, width, height, schedule,
                                    column.whole ? -1 : profiled, profile, figures)) {
                    std::printf("present_cost: %s showed no picture at %s\n", column.name.c_str(), size.c_str());
                    continue;
                }
                for (int s = 0; s < StateCount; ++s)
                    column.rounds[static_cast<std::size_t>(s)].push_back(figures[static_cast<std::size_t>(s)]);
            }
        }
        PrintSize(width, height, rounds, loadBefore, LoadAverage(), scripted.changedPixels, floors, columns);
        std::fflush(stdout);
    }
    return 0;
}
