#include "gfx/screen.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "gfx/embedded_pictures.h"

alignas(64) std::uint32_t FrameBuffer[ScreenPixels];
alignas(64) std::uint32_t BackgroundImage[ScreenPixels];
alignas(64) std::uint32_t SplashImage[ScreenPixels];

namespace {

constexpr int PixelDataOffset = 54;
constexpr int BytesPerPixel = 3;
constexpr platform::RowSpan NoSpan{ScreenWidth, -1};
constexpr platform::RowSpan WholeRow{0, ScreenWidth - 1};

// Drawn on since the last restore; kept on screen; taken back by restores, and drawn kept, since the last
// Present. Drawn, restored and kept-drawn hold every pixel that can differ from the frame presented last.
platform::RowSpan DrawnSpans[ScreenHeight];
platform::RowSpan KeptSpans[ScreenHeight];
platform::RowSpan RestoredSpans[ScreenHeight];
platform::RowSpan KeptDrawnSpans[ScreenHeight];
platform::RowSpan ChangedSpans[ScreenHeight];
bool Keeping = false;

void Widen(platform::RowSpan& span, const platform::RowSpan& by) {
    span.first = std::min(span.first, by.first);
    span.last = std::max(span.last, by.last);
}

void MarkEverything() {
    std::fill(std::begin(DrawnSpans), std::end(DrawnSpans), WholeRow);
    std::fill(std::begin(KeptSpans), std::end(KeptSpans), NoSpan);
    std::fill(std::begin(RestoredSpans), std::end(RestoredSpans), WholeRow);
    std::fill(std::begin(KeptDrawnSpans), std::end(KeptDrawnSpans), NoSpan);
}

void CopyBackground(int y, platform::RowSpan span) {
    const int at = y * ScreenWidth + span.first;
    std::memcpy(&FrameBuffer[at], &BackgroundImage[at],
                static_cast<std::size_t>(span.last - span.first + 1) * sizeof(std::uint32_t));
    Widen(RestoredSpans[y], span);
}

}  // namespace

bool IncrementalDrawing = true;

void MarkDrawn(int top, int bottom, int first, int last) {
    for (int y = top; y <= bottom; ++y) {
        if (Keeping) {
            Widen(KeptSpans[y], {first, last});
            Widen(KeptDrawnSpans[y], {first, last});
        } else {
            Widen(DrawnSpans[y], {first, last});
        }
    }
}

void BeginKeptDrawing() { Keeping = true; }
void EndKeptDrawing() { Keeping = false; }

void DecodePicture(const std::uint8_t* file, std::uint32_t* picture) {
    const std::uint8_t* pixels = file + PixelDataOffset;
    for (int y = 0; y < ScreenHeight; ++y) {
        // Rows are stored bottom-up: the top screen row is the last stored row.
        const std::uint8_t* row = pixels + (ScreenHeight - 1 - y) * ScreenWidth * BytesPerPixel;
        std::uint32_t* out = picture + y * ScreenWidth;
        for (int x = 0; x < ScreenWidth; ++x) {
            const std::uint8_t* bgr = row + x * BytesPerPixel;
            out[x] = static_cast<std::uint32_t>(bgr[2]) << 16 | static_cast<std::uint32_t>(bgr[1]) << 8 | bgr[0];
        }
    }
}

void DecodeBackground() {
    DecodePicture(BackgroundBmp, BackgroundImage);
    MarkEverything();
}

void DecodeSplash() { DecodePicture(SplashBmp, SplashImage); }

// Only what was drawn since: copying the whole picture every frame was most of an idle frame's cost.
void RestoreBackground() {
    if (!IncrementalDrawing) {
        std::memcpy(FrameBuffer, BackgroundImage, sizeof FrameBuffer);
        MarkEverything();
        std::fill(std::begin(DrawnSpans), std::end(DrawnSpans), NoSpan);
        return;
    }
    for (int y = 0; y < ScreenHeight; ++y) {
        if (DrawnSpans[y].first > DrawnSpans[y].last) continue;
        CopyBackground(y, DrawnSpans[y]);
        DrawnSpans[y] = NoSpan;
    }
}

// A row's kept span may reach past the rectangle, over what another drawing keeps there: that part stays
// marked kept, which only ever costs a copy of background over background.
void ReleaseKept(int top, int bottom, int first, int last) {
    for (int y = top; y <= bottom; ++y) {
        platform::RowSpan& kept = KeptSpans[y];
        const platform::RowSpan inside{std::max(kept.first, first), std::min(kept.last, last)};
        if (inside.first > inside.last) continue;
        CopyBackground(y, inside);
        if (kept.first >= first && kept.last <= last) kept = NoSpan;
    }
}

platform::RowSpan RestoredColumns(int y) { return RestoredSpans[y]; }

bool RestoredWithin(int top, int bottom, int first, int last) {
    // An empty span, ScreenWidth..-1, meets no columns.
    for (int y = top; y <= bottom; ++y)
        if (RestoredSpans[y].first <= last && RestoredSpans[y].last >= first) return true;
    return false;
}

void PresentFrame() {
    for (int y = 0; y < ScreenHeight; ++y) {
        ChangedSpans[y] = RestoredSpans[y];
        Widen(ChangedSpans[y], DrawnSpans[y]);
        Widen(ChangedSpans[y], KeptDrawnSpans[y]);
    }
    std::fill(std::begin(RestoredSpans), std::end(RestoredSpans), NoSpan);
    std::fill(std::begin(KeptDrawnSpans), std::end(KeptDrawnSpans), NoSpan);
    platform::SetChangedSpans(ChangedSpans);
    platform::Present(FrameBuffer);
}

void ResetScreenState() {
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0u);
    std::fill(std::begin(BackgroundImage), std::end(BackgroundImage), 0u);
    std::fill(std::begin(SplashImage), std::end(SplashImage), 0u);
    MarkEverything();
    Keeping = false;
}
