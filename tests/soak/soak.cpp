#include "soak.h"

#include <climits>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <random>
#include <string_view>
#include <vector>

#include "app/driver.h"
#include "app/splash.h"
#include "music/embedded_tunes.h"
#include "music/tunes.h"
#include "pages/content.h"
#include "pages/scroll.h"
#include "platform/framebuffer_window.h"
#include "platform/headless/headless.h"
#include "platform/key_names.h"
#include "platform/xm_player.h"
#include "ticker/ticker.h"
#include "ui/pointer.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define VORNALIS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORNALIS_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(VORNALIS_ADDRESS_SANITIZER)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// The memory the program holds: what is resident, or under AddressSanitizer, whose quarantine keeps freed
// memory resident by design, what its allocator counts in use.
long MemoryKb() {
#if defined(VORNALIS_ADDRESS_SANITIZER)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * 4;
#endif
}

std::string BrokenInvariant() {
    const auto outside = [](long value, long low, long high) { return value < low || value > high; };
    if (outside(DissolveStep, 1, 100)) return "DissolveStep " + std::to_string(DissolveStep);
    if (DissolveStep == 100) {
        const int last = PageLineCount > PageWindow ? PageLineCount - PageWindow : 0;
        if (outside(TopLine, 0, last)) return "TopLine " + std::to_string(TopLine) + " of " + std::to_string(last);
    }
    if (outside(SubLineOffset, -12, 12)) return "SubLineOffset " + std::to_string(SubLineOffset);
    for (int i = 1; i <= HotspotCount; ++i)
        if (outside(HotspotTable.glow[i], 0, 125)) return "glow of hotspot " + std::to_string(i);
    if (outside(SliderGlow, 0, 125)) return "SliderGlow " + std::to_string(SliderGlow);
    if (outside(TuneCooldown, 0, 15)) return "TuneCooldown " + std::to_string(TuneCooldown);
    if (outside(CurrentPage, 1, PageCount) || outside(ShownPage, 1, PageCount))
        return "page " + std::to_string(CurrentPage);
    if (outside(CurrentTune, 1, TuneCount) || outside(MuteState, 0, 1)) return "tune " + std::to_string(CurrentTune);
    if (outside(PointerState, 0, 3) || outside(PageAnimState, 0, 2)) return "pointer or switch state";
    if (outside(TickerPos, 0, ScrollTextLength) || outside(TickerShift, 0, 7)) return "ticker position";
    return "";
}

// Somewhere a reader might point: mostly at the controls, the text and the scroll bar, never at the exit tab.
void Aim(std::mt19937& random, int& x, int& y) {
    const int pick = static_cast<int>(random() % 10);
    if (pick < 4) {
        int id = 0;
        do id = 1 + static_cast<int>(random() % HotspotCount);
        while (id == ExitTab);
        x = HotspotTable.x[id] + static_cast<int>(random() % static_cast<unsigned>(HotspotTable.width[id] + 1));
        y = HotspotTable.y[id] + static_cast<int>(random() % static_cast<unsigned>(HotspotTable.height[id] + 1));
    } else if (pick < 6) {
        x = 760 + static_cast<int>(random() % 25);
        y = 100 + static_cast<int>(random() % 480);
    } else {
        x = static_cast<int>(random() % 800);
        y = 90 + static_cast<int>(random() % 510);
    }
}

// Every key the program reads but Escape, which ends the run.
std::vector<int> PlayedKeys() {
    std::vector<int> keys;
    for (const platform::KeyName& k : platform::KeyNameTable)
        if (k.virtualKey != platform::VkEscape) keys.push_back(k.virtualKey);
    return keys;
}

// A million frames' checksums would be 8 MB the memory check counts: beyond this, only the digest grows.
constexpr std::size_t MaxKeptChecksums = 10000;

// The pixels are hashed as raw bytes. std::hash promises equal results only within one execution
// of a program, so checksums are to be compared inside one process.
std::uint64_t Checksum(const std::uint32_t* pixels) {
    return std::hash<std::string_view>{}({reinterpret_cast<const char*>(pixels), 800 * 600 * sizeof *pixels});
}

}  // namespace

SoakResult RunSoak(int frames, unsigned seed, bool checksums) {
    SoakResult result;
    std::mt19937 random(seed);
    long memoryAtStart = 0;
    bool button = false;
    const std::vector<int> keys = PlayedKeys();
    headless::Reset();
    // Every tune played once first: a module's first load raises the heap for good, and which tunes a run
    // reaches is chance, so only what the run keeps counts against it.
    for (int n = 1; n <= TuneCount; ++n) {
        XmPlay(EmbeddedTuneTable[n].bytes, static_cast<std::uint32_t>(*EmbeddedTuneTable[n].size), 1.0);
        XmStop();
    }
    headless::SetFrameLimit(frames + 10);
    headless::OnFrame([&](int frame, const std::uint32_t* pixels) {
        headless::ClearCallLog();
        if (checksums) {
            const std::uint64_t checksum = Checksum(pixels);
            if (result.frameChecksums.size() < MaxKeptChecksums) result.frameChecksums.push_back(checksum);
            result.frameDigest = (result.frameDigest ^ checksum) * 0x100000001B3ull;
        }
        if (result.failure.empty()) {
            const std::string broken = BrokenInvariant();
            if (!broken.empty()) result.failure = "frame " + std::to_string(frame) + ": " + broken;
        }
        if (frame == 1000) memoryAtStart = MemoryKb();
        const int next = frame + 1;
        if (frame >= frames) {
            headless::ScriptKey(next, platform::VkEscape, (frame - frames) % 2 == 0);
            return;
        }
        if (random() % 4 == 0) {
            int x = 0;
            int y = 0;
            Aim(random, x, y);
            headless::ScriptMouseMove(next, x, y);
        }
        if (random() % 12 == 0) headless::ScriptButton(next, button = !button);
        if (random() % 40 == 0) headless::ScriptWheel(next, static_cast<int>(random() % 11) - 5);
        // Once in a long run the counter is pushed to its top, so the next turns wrap it.
        if (frame % 50000 == 25000) platform::SetWheel(1, INT_MAX - 2);
        if (random() % 30 == 0) {
            const int key = keys[random() % keys.size()];
            headless::ScriptKey(next, key, random() % 2 == 0);
        }
    });
    RunProgram();
    result.frames = headless::PresentCount();
    result.memoryGrowthKb = MemoryKb() - memoryAtStart;
    return result;
}
