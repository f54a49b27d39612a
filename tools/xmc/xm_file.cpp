/*
 * Turns the bytes of an XM module into an XmModule, or fails at the first value it will not
 * accept. ReadXm takes the file header and order list, then calls ReadPattern and ReadInstrument
 * for each part in file order. They share one ByteReader, and its position is what links them:
 * each call must leave it where the next part begins. Headers state their own sizes, so the code
 * seeks from where a header started instead of assuming it ends after the last field it knows.
 */
#include "xm_file.h"

#include <string>

#include "text.h"

namespace {

// A byte or a 16-bit word read as two's complement.
int Signed8(int byte) { return byte < 0x80 ? byte : byte - 0x100; }
int Signed16(int word) { return word < 0x8000 ? word : word - 0x10000; }

// A cursor over the file's bytes. Each move is checked before at_ changes, so at_ never passes the
// end and the subtraction in Left() cannot wrap. The vector is held by reference and must outlive
// the reader.
class ByteReader {
public:
    explicit ByteReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::size_t At() const { return at_; }
    std::size_t Left() const { return bytes_.size() - at_; }

    // Takes an absolute position, forwards or backwards; the very end of the file is allowed,
    // since a last part may finish there. field_ keeps the position before the move, so a failed
    // skip is reported where it began.
    void Seek(std::size_t at, const std::string& what) {
        field_ = at_;
        if (at > bytes_.size()) Fault(what + " runs past the end of the file");
        at_ = at;
    }

    // Checks without moving. Comparing with Left(), not adding count to at_, keeps a huge count
    // from overflowing the sum.
    void Need(std::size_t count, const std::string& what) {
        field_ = at_;
        if (count > Left()) Fault(what + " runs past the end of the file");
    }

    int U8(const std::string& what) { return static_cast<int>(Field(1, what)); }
    int U16(const std::string& what) { return static_cast<int>(Field(2, what)); }
    std::size_t U32(const std::string& what) { return Field(4, what); }

    std::string Text(std::size_t width, const std::string& what) {
        Need(width, what);
        std::string text(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                         bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + width));
        at_ += width;
        // Trims trailing padding of spaces and zeros. The explicit length 2 keeps the zero in the
        // set, which a plain C string would end at. If the text is all padding, the search returns
        // npos, npos + 1 is 0, and everything is erased.
        text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
        return text;
    }

    // Names the byte where the field read last begins, or where data found missing would have begun.
    [[noreturn]] void Fault(const std::string& message) const {
        // A module has no text lines, so the line is 0 and the message carries the byte offset.
        Fail(0, "at byte " + std::to_string(field_) + ": " + message);
    }

private:
    // A little-endian field of `width` bytes.
    std::size_t Field(std::size_t width, const std::string& what) {
        Need(width, what);
        std::size_t value = 0;
        // The first byte is the lowest: 04 01 gives 0x04 | 0x01 << 8 = 0x0104.
        for (std::size_t i = 0; i < width; ++i) value |= static_cast<std::size_t>(bytes_[at_ + i]) << (8 * i);
        at_ += width;
        return value;
    }

    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
    std::size_t field_ = 0;
};

XmPattern ReadPattern(ByteReader& in, int channels, int number) {
    const std::string what = "pattern " + std::to_string(number);
    const std::size_t start = in.At();
    const std::size_t header = in.U32(what);
    if (in.U8(what) != 0) in.Fault(what + " is packed in a way XM does not define");
    XmPattern pattern;
    pattern.rows = in.U16(what);
    if (pattern.rows < 1 || pattern.rows > 256) in.Fault(what + " has " + std::to_string(pattern.rows) + " rows");
    const std::size_t packed = static_cast<std::size_t>(in.U16(what));
    // The header size counts from its own length field, so the packed cells start at start +
    // header even if the header has extra fields.
    in.Seek(start + header, what);
    pattern.cells.assign(static_cast<std::size_t>(pattern.rows * channels), Cell{});
    pattern.volumeColumn.assign(pattern.cells.size(), 0);
    if (packed == 0) return pattern;  // a blank pattern stores nothing
    in.Need(packed, what);
    const std::size_t end = in.At() + packed;
    for (std::size_t i = 0; i < pattern.cells.size(); ++i) {
        Cell& cell = pattern.cells[i];
        // Tests only where a cell begins. A last cell that starts before end but runs past it is
        // caught by the comparison after the loop.
        if (in.At() >= end) in.Fault(what + " holds fewer cells than its rows and channels");
        int mask = in.U8(what);
        int fields[5] = {0, 0, 0, 0, 0};
        // With the top bit clear, the byte is itself the note and the other four fields all
        // follow. With it set, the low five bits say which fields are stored: 0x83 is followed by
        // a note and an instrument, and the rest stay 0.
        if ((mask & 0x80) == 0) {
            fields[0] = mask;
            mask = 0x1F;
            for (int f = 1; f < 5; ++f) fields[f] = in.U8(what);
        } else {
            for (int f = 0; f < 5; ++f)
                if ((mask & (1 << f)) != 0) fields[f] = in.U8(what);
        }
        cell.note = fields[0];
        cell.instrument = fields[1];
        // The volume column holds volumes 0x10..0x50 and its own small effects above; only the volume is read.
        cell.volume = fields[2] >= 0x10 && fields[2] <= 0x50 ? fields[2] - 0x10 : -1;
        // Keeps the raw byte, so column effects that cell.volume drops are not lost: 0x50 gives
        // volume 64, while 0x60 gives -1 and survives only here.
        pattern.volumeColumn[i] = fields[2];
        // An arpeggio with parameter 0 changes nothing, so it is stored as -1, no effect.
        cell.effect = fields[3] == ArpeggioEffect && fields[4] == 0 ? -1 : fields[3];
        cell.param = fields[4];
    }
    if (in.At() != end) in.Fault(what + " holds more data than its rows and channels");
    return pattern;
}

XmInstrument ReadInstrument(ByteReader& in, int number) {
    const std::string what = "instrument " + std::to_string(number);
    const std::size_t start = in.At();
    const std::size_t header = in.U32(what);
    // 29 bytes hold the size field (4), name (22), type (1) and sample count (2), which are read
    // even when there are no samples.
    if (header < 29) in.Fault(what + " has a header of " + std::to_string(header) + " bytes");
    XmInstrument inst;
    inst.name = in.Text(22, what);
    in.U8(what);
    const int samples = in.U16(what);
    if (samples > 16) in.Fault(what + " has " + std::to_string(samples) + " samples, more than 16");
    std::size_t sampleHeader = 40;
    if (samples > 0) {
        if (header < 243) in.Fault(what + " has samples but a header of only " + std::to_string(header) + " bytes");
        sampleHeader = in.U32(what);
        // The fields read from each sample header add up to 40 bytes; with a smaller size, the
        // seek to the next header would land back inside this one.
        if (sampleHeader < 40) in.Fault(what + " has sample headers of " + std::to_string(sampleHeader) + " bytes");
        for (int& sample : inst.keymap) {
            sample = in.U8(what);
            // Keeps every keymap entry a valid index into inst.samples.
            if (sample >= samples) in.Fault(what + " maps a note to sample " + std::to_string(sample));
        }
        std::pair<int, int> points[12];
        for (auto& point : points) {
            point.first = in.U16(what);
            point.second = in.U16(what);
        }
        // Skips the panning envelope, which has the same size as the volume one: 12 points of 4
        // bytes.
        in.Seek(in.At() + 48, what);
        const int count = in.U8(what);
        in.U8(what);
        const int sustain = in.U8(what);
        const int loopStart = in.U8(what);
        const int loopEnd = in.U8(what);
        in.Seek(in.At() + 3, what);
        const int type = in.U8(what);
        in.Seek(in.At() + 5, what);
        inst.fadeout = in.U16(what);
        // Bit 0 turns the envelope on, bit 1 its sustain and bit 2 its loop. The count is checked
        // only when the envelope is on, and must not exceed the 12 points read above.
        if ((type & 1) != 0) {
            if (count < 1 || count > 12)
                in.Fault(what + " has a volume envelope of " + std::to_string(count) + " points");
            for (int i = 0; i < count; ++i) inst.volumeEnvelope.points.push_back(points[i]);
            if ((type & 2) != 0) inst.volumeEnvelope.sustain = sustain;
            if ((type & 4) != 0) {
                inst.volumeEnvelope.loopStart = loopStart;
                inst.volumeEnvelope.loopEnd = loopEnd;
            }
        }
    }
    in.Seek(start + header, what);
    // The sample data follows all the headers; what they claim must lie in the file before any is taken.
    const std::size_t headers = static_cast<std::size_t>(samples) * sampleHeader;
    // Zero when the headers alone do not fit, as the unsigned subtraction would otherwise wrap to
    // a huge allowance.
    const std::size_t dataLeft = in.Left() >= headers ? in.Left() - headers : 0;
    std::size_t claimed = 0;
    for (int s = 0; s < samples; ++s) {
        const std::size_t at = in.At();
        XmSample sample;
        const std::size_t bytes = in.U32(what);
        claimed += bytes;
        // The running total is tested before the resize below, so a false size cannot demand more
        // memory than the file justifies. With 100 bytes left, two samples of 60 fail at the
        // second, where the total is 120.
        if (claimed > dataLeft) {
            in.Fault(what + "'s sample " + std::to_string(s + 1) + " claims " + std::to_string(bytes) +
                     " bytes, more than the file holds after its headers");
        }
        const std::size_t loopStart = in.U32(what);
        const std::size_t loopLength = in.U32(what);
        sample.volume = in.U8(what);
        sample.fineTune = Signed8(in.U8(what));
        const int type = in.U8(what);
        sample.panning = in.U8(what);
        sample.relativeNote = Signed8(in.U8(what));
        if (in.U8(what) == 0xAD) in.Fault(what + " has a compressed sample, which XM does not define");
        sample.name = in.Text(22, what);
        sample.sixteenBit = (type & 0x10) != 0;
        sample.loopType = type & 3;
        if (sample.loopType == 3) in.Fault(what + " has a sample with an unknown loop type");
        const std::size_t width = sample.sixteenBit ? 2 : 1;
        if (bytes % width != 0 || loopStart % width != 0 || loopLength % width != 0) {
            in.Fault(what + " has a 16-bit sample of an odd byte count");
        }
        // Testing loopStart first keeps bytes - loopStart from wrapping. In a sample of 100 bytes,
        // a loop from 60 may be 40 long but not 41. An unlooped sample skips this test, so its
        // loop fields mean nothing.
        if (sample.loopType != 0 && (loopLength == 0 || loopStart > bytes || loopLength > bytes - loopStart)) {
            in.Fault(what + " has a sample loop outside the sample");
        }
        // The file counts bytes, but XmSample counts points: byte 200 of a 16-bit sample is point
        // 100.
        sample.loopStart = loopStart / width;
        sample.loopLength = loopLength / width;
        sample.data.resize(bytes / width);
        in.Seek(at + sampleHeader, what);
        inst.samples.push_back(sample);
    }
    in.Need(claimed, what + "'s sample data");
    for (XmSample& sample : inst.samples) {
        // Each point is stored as the difference from the one before.
        int value = 0;
        for (int& point : sample.data) {
            if (sample.sixteenBit) {
                value = Signed16((value + in.U16(what)) & 0xFFFF);
            } else {
                // The sum wraps within a byte, as the differences rely on: 100 plus 50 is 150,
                // which becomes -106, and adding 200 then gives 94.
                value = Signed8((value + in.U8(what)) & 0xFF);
            }
            point = value;
        }
    }
    return inst;
}

}  // namespace

XmModule ReadXm(const std::vector<std::uint8_t>& bytes) {
    ByteReader in(bytes);
    XmModule module;
    const std::string head = "the header";
    // Covers the signature and version, so the iterators to byte 17 below stay inside the vector.
    in.Need(60, head);
    if (std::string(bytes.begin(), bytes.begin() + 17) != "Extended Module: ") {
        in.Fault("not an XM module: it does not start with 'Extended Module: '");
    }
    in.Seek(17, head);
    module.title = in.Text(20, head);
    in.Seek(58, head);
    const int version = in.U16(head);
    if (version != 0x0104)
        in.Fault("format version " + std::to_string(version >> 8) + "." + std::to_string(version & 0xFF) +
                 "; save the module as XM 1.04");
    const std::size_t header = in.U32(head);
    module.orders = in.U16(head);
    if (module.orders < 1 || module.orders > 256)
        in.Fault("an order list of " + std::to_string(module.orders) + " entries");
    module.restart = in.U16(head);
    // Players keep the restart position in a byte: one past it would loop into silence.
    if (module.restart > 255) in.Fault("a restart position of " + std::to_string(module.restart));
    module.channels = in.U16(head);
    if (module.channels < 1 || module.channels > 32) in.Fault(std::to_string(module.channels) + " channels");
    const int patterns = in.U16(head);
    if (patterns > 256) in.Fault(std::to_string(patterns) + " patterns");
    const int instruments = in.U16(head);
    if (instruments > 128) in.Fault(std::to_string(instruments) + " instruments");
    module.linearFrequencies = (in.U16(head) & 1) != 0;
    module.speed = in.U16(head);
    if (module.speed < MinSpeed || module.speed > MaxSpeed)
        in.Fault("a speed of " + std::to_string(module.speed) + " ticks a row; players take " +
                 std::to_string(MinSpeed) + " to " + std::to_string(MaxSpeed));
    module.bpm = in.U16(head);
    if (module.bpm < MinBpm || module.bpm > MaxBpm)
        in.Fault("a tempo of " + std::to_string(module.bpm) + " BPM; players take " + std::to_string(MinBpm) + " to " +
                 std::to_string(MaxBpm));
    for (int i = 0; i < module.orders; ++i) {
        module.order.push_back(in.U8(head));
        // Also rejects a module with no patterns, since there is at least one order.
        if (module.order.back() >= patterns)
            in.Fault("the order list plays pattern " + std::to_string(module.order.back()) + " of " +
                     std::to_string(patterns));
    }
    // This size counts from byte 60, where its own field lies. A header of 276 puts the first
    // pattern at byte 336, however many orders are in use.
    in.Seek(60 + header, head);
    for (int p = 0; p < patterns; ++p) module.patterns.push_back(ReadPattern(in, module.channels, p));
    // Messages number instruments from 1, as cells do, but patterns from 0, as the order list
    // does.
    for (int i = 0; i < instruments; ++i) module.instruments.push_back(ReadInstrument(in, i + 1));
    return module;
}
