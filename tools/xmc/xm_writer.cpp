/*
 * Turns a song and its synthesised samples into the bytes of an XM module. WriteXm lays down the
 * header and order table, then each pattern as PackPattern packs it, then each instrument with its
 * sample data, all through a ByteWriter. PackPattern and InstrumentHeaderBytes also serve
 * BuildModule, which counts bytes before the module is written, so their sizes must stay equal to
 * what is written here. Values are not range-checked: a field keeps the low bits that fit.
 */
#include "xm_writer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Numbers go out lowest byte first and keep only their low bits, so negatives come out in two's
// complement: U16(-2) gives FE FF.
class ByteWriter {
public:
    void U8(int value) { bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF)); }

    void U16(int value) {
        U8(value);
        U8(value >> 8);
    }

    void U32(std::size_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }

    // Exactly width bytes: longer text is cut, shorter text is padded, and text that fills the
    // field gets no terminator.
    void Text(const std::string& text, std::size_t width, char pad) {
        for (std::size_t i = 0; i < width; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(i < text.size() ? text[i] : pad));
    }

    void Append(const std::vector<std::uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }

    std::vector<std::uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

bool IsEmpty(const Instrument& inst) { return inst.type == "none"; }

void WriteInstrument(ByteWriter& out, const Instrument& inst, const InstrumentSound& sound, double gain) {
    if (IsEmpty(inst)) {
        out.U32(29);
        out.Text(inst.name, 22, '\0');
        out.U8(0);
        out.U16(0);
        return;
    }
    // The size counts itself and everything up to the sample headers: 29 + 4 + 96 + 48 + 48 + 16 +
    // 22 = 263. A field added below changes it here and in InstrumentHeaderBytes.
    out.U32(263);
    out.Text(inst.name, 22, '\0');
    out.U8(0);
    out.U16(static_cast<int>(sound.waves.size()));
    out.U32(40);
    for (int sample : sound.keymap) out.U8(sample);
    const Envelope& env = inst.envelope;
    for (std::size_t i = 0; i < 12; ++i) {
        out.U16(i < env.points.size() ? env.points[i].first : 0);
        out.U16(i < env.points.size() ? env.points[i].second : 0);
    }
    out.Text("", 48, '\0');
    out.U8(static_cast<int>(env.points.size()));
    out.U8(0);
    // A negative index means there is none. It goes out as 0, and the sustain and loop bits of the
    // type byte tell that apart from point 0.
    out.U8(std::max(0, env.sustain));
    out.U8(std::max(0, env.loopStart));
    out.U8(std::max(0, env.loopEnd));
    out.U8(0);
    out.U8(0);
    out.U8(0);
    int type = env.points.empty() ? 0 : 1;
    type |= !env.points.empty() && env.sustain >= 0 ? 2 : 0;
    type |= !env.points.empty() && env.loopStart >= 0 ? 4 : 0;
    out.U8(type);
    out.U8(0);
    out.U8(inst.vibratoType);
    out.U8(inst.vibratoSweep);
    out.U8(inst.vibratoDepth);
    out.U8(inst.vibratoRate);
    out.U16(inst.fadeout);
    out.Text("", 22, '\0');

    for (const Wave& wave : sound.waves) {
        // Finetune counts 1/128 semitone, so the pitch splits into a whole note and a remainder of -64..63.
        const long total = std::lround(wave.semitones * 128.0);
        // Floor, not truncation, keeps the remainder in range below zero: 0.75 semitones is 96, so
        // relative 1 and finetune -32; -0.75 is -96, so relative -1 and finetune 32.
        const long relative = static_cast<long>(std::floor((static_cast<double>(total) + 64.0) / 128.0));
        const std::size_t width = inst.sixteenBit ? 2 : 1;
        const bool looped = wave.loopType != 0 && wave.loopLength > 0;
        // Waves count points but XM counts bytes here: 100 points of sixteen bits give 200.
        out.U32(wave.pcm.size() * width);
        out.U32(looped ? wave.loopStart * width : 0);
        out.U32(looped ? wave.loopLength * width : 0);
        out.U8(inst.volume);
        out.U8(static_cast<int>(total - relative * 128));
        out.U8((looped ? wave.loopType : 0) | (inst.sixteenBit ? 0x10 : 0));
        out.U8(inst.panning);
        out.U8(static_cast<int>(relative));
        out.U8(0);
        out.Text(inst.name, 22, '\0');
    }

    // XM stores each sample point as the difference from the one before.
    const int full = inst.sixteenBit ? 32767 : 127;
    // The data follows all of the instrument's sample headers, hence a second pass over the waves.
    // Each wave starts again from a previous level of 0.
    for (const Wave& wave : sound.waves) {
        int previous = 0;
        for (double value : wave.pcm) {
            const int level = std::clamp(static_cast<int>(std::lround(value * gain * full)), -full, full);
            // A difference may overflow its field and still decode, because the reader's sum wraps
            // too: in eight bits -127 to 127 is 254, stored as -2, and -127 - 2 wraps to 127.
            const int delta = level - previous;
            previous = level;
            if (inst.sixteenBit) {
                out.U16(delta);
            } else {
                out.U8(delta);
            }
        }
    }
}

}  // namespace

std::size_t InstrumentHeaderBytes(const Instrument& inst) {
    if (IsEmpty(inst)) return 29;
    const std::size_t zones = inst.Has("zones") ? static_cast<std::size_t>(inst.Number("zones")) : 1;
    return 263 + 40 * zones;
}

std::vector<std::uint8_t> PackPattern(const Pattern& pattern) {
    ByteWriter packed;
    for (const Cell& cell : pattern.cells) {
        const int effect = cell.effect < 0 ? ArpeggioEffect : cell.effect;
        const int param = cell.effect < 0 ? 0 : cell.param;
        // Bit 0x80 marks a packed cell and the low bits name the fields that follow, so an empty
        // cell takes one byte.
        int mask = 0x80;
        mask |= cell.note != 0 ? 0x01 : 0;
        mask |= cell.instrument != 0 ? 0x02 : 0;
        mask |= cell.volume >= 0 ? 0x04 : 0;
        mask |= effect != 0 ? 0x08 : 0;
        mask |= param != 0 ? 0x10 : 0;
        packed.U8(mask);
        if ((mask & 0x01) != 0) packed.U8(cell.note);
        if ((mask & 0x02) != 0) packed.U8(cell.instrument);
        // Set volumes start at 0x10 in the volume column, so volume 0 differs from no volume: 64
        // becomes 0x50.
        if ((mask & 0x04) != 0) packed.U8(0x10 + cell.volume);
        if ((mask & 0x08) != 0) packed.U8(effect);
        if ((mask & 0x10) != 0) packed.U8(param);
    }
    return packed.Bytes();
}

std::vector<std::uint8_t> WriteXm(const Song& song, const std::vector<InstrumentSound>& sounds) {
    ByteWriter out;
    out.Text("Extended Module: ", 17, '\0');
    out.Text(song.title, 20, '\0');
    out.U8(0x1A);
    out.Text("xmc", 20, ' ');
    out.U16(0x0104);
    // Counted from this field to the end of the order table: 4 + 8 * 2 + 256 = 276. The 60 bytes
    // before it make up the rest of XmHeaderBytes.
    out.U32(276);
    out.U16(static_cast<int>(song.order.size()));
    out.U16(song.restart);
    out.U16(song.channels);
    out.U16(static_cast<int>(song.patterns.size()));
    out.U16(static_cast<int>(song.instruments.size()));
    out.U16(1);
    out.U16(song.speed);
    out.U16(song.bpm);
    for (std::size_t i = 0; i < 256; ++i) out.U8(i < song.order.size() ? song.order[i] : 0);
    for (const Pattern& pattern : song.patterns) {
        const std::vector<std::uint8_t> packed = PackPattern(pattern);
        out.U32(PatternHeaderBytes);
        out.U8(0);
        out.U16(pattern.rows);
        out.U16(static_cast<int>(packed.size()));
        out.Append(packed);
    }
    // Decibels to an amplitude factor: 0 dB gives 1, -20 dB gives 0.1.
    const double gain = std::pow(10.0, song.gainDb / 20.0);
    for (std::size_t i = 0; i < song.instruments.size(); ++i)
        WriteInstrument(out, song.instruments[i], sounds[i], gain);
    return std::move(out.Bytes());
}
