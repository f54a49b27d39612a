/*
 * Plays a module tick by tick and turns the renderer's channel states into notes with the times
 * they are heard. Sample levels are worked out once, in blocks, before the first tick. Each tick
 * then looks up the block its channel is playing, scales it by the channel's volume and compares
 * it with the loudest that note has reached. The clock is the length of the sound gathered so far,
 * so it is read before a tick's frames are appended.
 */
#include "hearing.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double HeardBelowPeakDb = 24.0;
constexpr double HeardFloorDb = -54.0;
// Points over which a sample's own level is taken.
constexpr std::size_t LevelBlock = 256;

// A sample's root-mean-square level in each block of points, full scale 1.
std::vector<double> BlockLevels(const DecodedSample& sample) {
    const double full = sample.sixteenBit ? 32768.0 : 128.0;
    std::vector<double> levels;
    for (std::size_t at = 0; at < sample.points.size(); at += LevelBlock) {
        const std::size_t end = std::min(sample.points.size(), at + LevelBlock);
        double sum = 0.0;
        for (std::size_t i = at; i < end; ++i) sum += (sample.points[i] / full) * (sample.points[i] / full);
        // The last block may be short, so it is averaged over its own points: 600 points give
        // blocks of 256, 256 and 88.
        levels.push_back(std::sqrt(sum / static_cast<double>(end - at)));
    }
    return levels;
}

struct Sounding {
    bool active = false;
    HeardNote note;
    double peakDb = -200.0;
};

}  // namespace

Hearing Listen(const std::vector<std::uint8_t>& module, double gain, const Heard& heard, double maxSeconds) {
    Hearing hearing;
    ModuleRender render;
    if (!render.Load(module.data(), module.size())) return hearing;
    render.SetGain(gain);
    std::map<int, std::vector<double>> levels;  // of each sample, by its id
    for (const std::vector<DecodedSample>& samples : render.Facts().samples)
        for (const DecodedSample& sample : samples) levels[sample.id] = BlockLevels(sample);
    std::vector<Sounding> channels;
    int mutedFor = -1;
    const std::int16_t* tick = nullptr;
    auto close = [&](Sounding& sounding) {
        // A note that was never loud enough still has its end at its start and is dropped.
        if (sounding.active && sounding.note.end > sounding.note.start) hearing.notes.push_back(sounding.note);
        sounding.active = false;
    };
    for (int frames; (frames = render.NextTick(tick)) > 0;) {
        const RenderPosition at = render.Position();
        // Set only when the module loops; a pass stopped by maxSeconds leaves it at -1.
        if (at.loops > 0) hearing.loopsTo = at.order;
        if (at.loops > 0 || hearing.Seconds() > maxSeconds) break;
        const double now = hearing.Seconds();
        const double next = now + static_cast<double>(frames) / RenderRate;
        hearing.ticks.push_back({hearing.pcm.size() / 2, at.order, at.row, at.bpm});
        hearing.pcm.insert(hearing.pcm.end(), tick, tick + 2 * frames);
        const std::vector<ChannelState> states = render.Channels();
        channels.resize(states.size());
        if (heard && at.order != mutedFor) {
            // Muting takes effect from the next tick: the first of a new position is still as before.
            mutedFor = at.order;
            for (std::size_t c = 0; c < states.size(); ++c)
                render.Mute(static_cast<int>(c), !heard(at.order, static_cast<int>(c)));
        }
        for (std::size_t c = 0; c < states.size(); ++c) {
            const ChannelState& state = states[c];
            Sounding& sounding = channels[c];
            if (state.newNote) {
                close(sounding);
                // A new note below 0 ends the one before and starts none.
                if (state.note >= 0) {
                    sounding.active = true;
                    sounding.peakDb = -200.0;
                    sounding.note =
                        HeardNote{static_cast<int>(c), state.instrument + 1, state.note, now, now, 0, at.bpm};
                }
            }
            if (!sounding.active) continue;
            double level = 0.0;
            const auto found = levels.find(state.sample);
            if (found != levels.end() && state.position >= 0) {
                const std::size_t block = static_cast<std::size_t>(state.position) / LevelBlock;
                // A block at 0.5 with volume 32 gives 0.25, about -12 dB; the render's gain is not
                // counted.
                if (block < found->second.size()) level = found->second[block] * state.volume / 64.0;
            }
            const double db = level > 0.0 ? 20.0 * std::log10(level) : -200.0;
            sounding.peakDb = std::max(sounding.peakDb, db);
            sounding.note.volume = std::max(sounding.note.volume, state.volume);
            // The end moves to the latest tick that passes, so a note that fades and swells again
            // spans the gap. With a peak of -12 dB the limit is -36 dB; with one of -40 dB the
            // floor of -54 dB decides.
            if (db > HeardFloorDb && db > sounding.peakDb - HeardBelowPeakDb) sounding.note.end = next;
        }
    }
    // Notes are listed in the order they close, not the order they start.
    for (Sounding& sounding : channels) close(sounding);
    return hearing;
}
