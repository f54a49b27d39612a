#include "sections.h"

#include <cstddef>
#include <vector>

namespace {

bool Struck(const Cell& cell) { return cell.note >= 1 && cell.note <= MaxNote + 1; }

bool Glides(const Cell& cell) { return cell.effect == TonePortamentoEffect && cell.instrument == 0; }

bool Silences(const Cell& cell) {
    const bool cut = cell.effect == ExtendedEffect && (cell.param >> 4) == 0xC;
    return cell.note == KeyOff || cell.volume == 0 || cut || cell.effect == KeyOffEffect ||
           (cell.effect == SetVolumeEffect && cell.param == 0);
}

// The instrument still sounding on a channel where a pattern ends, or 0.
int SoundingAtEnd(const Song& song, const Pattern& pattern, int channel) {
    int instrument = 0;
    int sounding = 0;
    for (int row = 0; row < pattern.rows; ++row) {
        const Cell& cell = pattern.cells[static_cast<std::size_t>(row * song.channels + channel)];
        if (cell.instrument > 0) instrument = cell.instrument;
        // A glide moves what sounds; on a silent channel it starts nothing.
        if (Struck(cell) && !Glides(cell)) sounding = instrument;
        if (Silences(cell)) sounding = 0;
    }
    return sounding;
}

const Instrument* InstrumentOf(const Song& song, int instrument) {
    return instrument > 0 ? &song.instruments[static_cast<std::size_t>(instrument - 1)] : nullptr;
}

}  // namespace

void JoinSections(Song& song) {
    const std::size_t orders = song.order.size();
    const std::size_t channels = static_cast<std::size_t>(song.channels);
    // What every pattern leaves sounding, taken before any first row changes.
    std::vector<std::vector<int>> ends(song.patterns.size(), std::vector<int>(channels, 0));
    for (std::size_t p = 0; p < song.patterns.size(); ++p)
        for (std::size_t c = 0; c < channels; ++c)
            ends[p][c] = SoundingAtEnd(song, song.patterns[p], static_cast<int>(c));
    // The patterns each one follows, wherever it plays; -1 is the song's start, where nothing sounds.
    std::vector<std::vector<int>> before(song.patterns.size());
    for (std::size_t i = 0; i < orders; ++i) {
        std::vector<int>& list = before[static_cast<std::size_t>(song.order[i])];
        list.push_back(i == 0 ? -1 : song.order[i - 1]);
        if (static_cast<int>(i) == song.restart) list.push_back(song.order[orders - 1]);
    }
    for (std::size_t p = 0; p < song.patterns.size(); ++p) {
        if (before[p].empty()) continue;
        Pattern& pattern = song.patterns[p];
        for (std::size_t c = 0; c < channels; ++c) {
            Cell& cell = pattern.cells[c];
            bool allSame = true;
            bool anyDrone = false;
            bool anySounding = false;
            for (int q : before[p]) {
                const int left = q < 0 ? 0 : ends[static_cast<std::size_t>(q)][c];
                allSame = allSame && left == cell.instrument;
                const Instrument* inst = InstrumentOf(song, left);
                anyDrone = anyDrone || (inst != nullptr && inst->Drone());
                // A key-off cuts a sound without an envelope at once, so only one that holds is released.
                anySounding = anySounding || (inst != nullptr && inst->Holds() && !inst->Drone());
            }
            if (cell.tie && allSame && cell.effect < 0) {
                cell.instrument = 0;
                cell.effect = TonePortamentoEffect;
                cell.param = GlideParam;
            } else if (cell.note == 0 && cell.instrument == 0 && anySounding && !anyDrone) {
                cell.note = KeyOff;
            }
            cell.tie = false;
        }
    }
}
