/*
 * Wraps one libxmp player behind a small class and crossfades nothing: of two such renders, one
 * sounds until its fade ends and the other may hold the tune that follows. Each render keeps its
 * libxmp state in a Context, and its loaded flag guards every libxmp player call outside loading.
 * Sound comes out by buffer (Mix) or by tick (NextTick), with the gain applied afterwards; the
 * state readers then ask libxmp about the tick it last played. In the tune player the order is
 * Stop, Prepare, Start, while repeated calls to Mix carry the fade forward and make the switch.
 */
#include "platform/common/module_render.h"

#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// loaded is true only when the module was read and its player started, so unloading undoes both,
// the player first.
struct ModuleRender::Context {
    xmp_context xmp = xmp_create_context();
    bool loaded = false;
    double gain = 1.0;
    std::vector<std::int16_t> scaled;  // the last tick's frames, with the gain
    ~Context() {
        if (loaded) {
            xmp_end_player(xmp);
            xmp_release_module(xmp);
        }
        xmp_free_context(xmp);
    }
};

namespace {

// Scales the frames libxmp mixed; it mixes at full scale, so a gain above 1 is kept to what fits.
void ApplyGain(std::int16_t* samples, int count, double gain) {
    // At exactly 1 the samples stay untouched. Otherwise each is rounded and then clamped: -20000
    // at gain 2 gives -40000, which is stored as -32768 instead of wrapping round.
    if (gain == 1.0) return;
    for (int i = 0; i < count; ++i) {
        const long scaled = std::lround(samples[i] * gain);
        samples[i] = static_cast<std::int16_t>(std::clamp(scaled, -32768L, 32767L));
    }
}

}  // namespace

ModuleRender::ModuleRender() : context_(std::make_unique<Context>()) {}

// Defined here, where Context is complete, since unique_ptr needs the whole type to delete it.
ModuleRender::~ModuleRender() = default;

// The old module is let go before the new one is read, so a failed load leaves the render empty,
// not on its former tune. The gain is left as it was.
bool ModuleRender::Load(const std::uint8_t* module, std::size_t size, int rate) {
    Context& c = *context_;
    if (c.loaded) {
        xmp_end_player(c.xmp);
        xmp_release_module(c.xmp);
        c.loaded = false;
    }
    if (c.xmp == nullptr || xmp_load_module_from_memory(c.xmp, module, static_cast<long>(size)) != 0) return false;
    if (xmp_start_player(c.xmp, rate, 0) != 0) {
        xmp_release_module(c.xmp);
        return false;
    }
    // libxmp takes the interpolation setting only once the player is started, so this must follow
    // xmp_start_player.
    xmp_set_player(c.xmp, XMP_PLAYER_INTERP, XMP_INTERP_SPLINE);
    c.loaded = true;
    return true;
}

bool ModuleRender::Loaded() const { return context_->loaded; }

void ModuleRender::Mix(std::int16_t* stereo, int frames) {
    const std::size_t bytes = static_cast<std::size_t>(frames) * 2 * sizeof(std::int16_t);
    // The last argument, 0, sets no loop limit, so the tune goes round without end. The size is in
    // bytes: 512 frames are 2048.
    if (!context_->loaded || xmp_play_buffer(context_->xmp, stereo, static_cast<int>(bytes), 0) != 0) {
        std::memset(stereo, 0, bytes);
        return;
    }
    ApplyGain(stereo, 2 * frames, context_->gain);
}

int ModuleRender::NextTick(const std::int16_t*& stereo) {
    xmp_frame_info frame;
    if (!context_->loaded || xmp_play_frame(context_->xmp) != 0) return 0;
    xmp_get_frame_info(context_->xmp, &frame);
    const int frames = frame.buffer_size / static_cast<int>(2 * sizeof(std::int16_t));
    const auto* mixed = static_cast<const std::int16_t*>(frame.buffer);
    // A copy, so that the gain never alters libxmp's own buffer. A tick of 3528 bytes makes 882
    // frames, or 1764 samples.
    context_->scaled.assign(mixed, mixed + 2 * frames);
    ApplyGain(context_->scaled.data(), 2 * frames, context_->gain);
    stereo = context_->scaled.data();
    return frames;
}

std::vector<ChannelState> ModuleRender::Channels() const {
    std::vector<ChannelState> channels;
    if (!context_->loaded) return channels;
    xmp_frame_info frame;
    xmp_get_frame_info(context_->xmp, &frame);
    xmp_module_info info;
    xmp_get_module_info(context_->xmp, &info);
    for (int c = 0; c < info.mod->chn; ++c) {
        const xmp_channel_info& ci = frame.channel_info[c];
        ChannelState state;
        // libxmp counts notes from C-0 as 12 (its events from 13) and leaves the channel's last note in
        // place once it is silent; a glide keeps the note it started from, so the row's own note is taken.
        state.newNote = frame.frame == 0 && ci.event.note > 0 && ci.event.note <= XMP_MAX_KEYS;
        // Both sources come to the same scale here: an event of 61 gives key 60, as a held note of
        // 60 does, and so note 48. Event values above XMP_MAX_KEYS, such as key off, are no new
        // note.
        const int key = state.newNote ? ci.event.note - 1 : ci.note;
        state.note = key >= 12 && key < XMP_MAX_KEYS + 12 ? key - 12 : -1;
        state.instrument = ci.instrument;
        state.sample = ci.sample;
        state.volume = ci.volume;
        state.position = static_cast<long>(ci.position);
        channels.push_back(state);
    }
    return channels;
}

void ModuleRender::Mute(int channel, bool muted) {
    if (context_->loaded) xmp_channel_mute(context_->xmp, channel, muted ? 1 : 0);
}

void ModuleRender::SetGain(double gain) { context_->gain = gain; }

RenderPosition ModuleRender::Position() const {
    RenderPosition position;
    if (!context_->loaded) return position;
    xmp_frame_info frame;
    xmp_get_frame_info(context_->xmp, &frame);
    xmp_module_info info;
    xmp_get_module_info(context_->xmp, &info);
    position.order = frame.pos;
    position.orders = info.mod->len;
    position.pattern = frame.pattern;
    position.row = frame.row;
    position.loops = frame.loop_count;
    position.bpm = frame.bpm;
    position.milliseconds = frame.time;
    position.totalMilliseconds = frame.total_time;
    return position;
}

ModuleFacts ModuleRender::Facts() const {
    ModuleFacts facts;
    if (!context_->loaded) return facts;
    xmp_module_info info;
    xmp_get_module_info(context_->xmp, &info);
    const xmp_module& mod = *info.mod;
    facts.title = mod.name;
    facts.orders = mod.len;
    facts.restart = mod.rst;
    facts.channels = mod.chn;
    facts.patterns = mod.pat;
    for (int i = 0; i < mod.ins; ++i) {
        std::string names = mod.xxi[i].name;
        // The samples are reached through the instrument's sub-instruments, so one shared by
        // several is listed, and decoded below, once for each, under the same id.
        for (int s = 0; s < mod.xxi[i].nsm; ++s) names += std::string(" ") + mod.xxs[mod.xxi[i].sub[s].sid].name;
        facts.instrumentNames.push_back(names);
        std::vector<DecodedSample> samples;
        for (int s = 0; s < mod.xxi[i].nsm; ++s) {
            const xmp_sample& sample = mod.xxs[mod.xxi[i].sub[s].sid];
            DecodedSample decoded;
            decoded.id = mod.xxi[i].sub[s].sid;
            decoded.sixteenBit = (sample.flg & XMP_SAMPLE_16BIT) != 0;
            for (int k = 0; k < sample.len; ++k) {
                decoded.points.push_back(decoded.sixteenBit ? reinterpret_cast<const std::int16_t*>(sample.data)[k]
                                                            : reinterpret_cast<const std::int8_t*>(sample.data)[k]);
            }
            samples.push_back(decoded);
        }
        facts.samples.push_back(samples);
    }
    return facts;
}

// levels needs room for the module's channels, up to XmMaxChannels; further channels are left out.
int ModuleRender::ChannelLevels(XmChannelLevel* levels, double gain) const {
    if (!context_->loaded) return 0;
    xmp_frame_info frame;
    xmp_get_frame_info(context_->xmp, &frame);
    xmp_module_info info;
    xmp_get_module_info(context_->xmp, &info);
    const int channels = std::min(info.mod->chn, XmMaxChannels);
    for (int i = 0; i < channels; ++i) {
        const xmp_channel_info& channel = frame.channel_info[i];
        const int volume = std::min(static_cast<int>(channel.volume), XmFullVolume);
        levels[i].volume = static_cast<int>(std::lround(volume * gain));
        // Tested after the gain and rounding: volume 20 at gain 0.02 rounds to 0, so the note goes
        // too. The added 1 keeps 0 free to mean no note.
        levels[i].note = levels[i].volume > 0 ? channel.note + 1 : 0;
    }
    return channels;
}

bool TunePlayer::Prepare(const std::uint8_t* module, std::size_t size, double gain) {
    // With nothing sounding this picks render 0. Stop must come first because it clears next_;
    // otherwise the render chosen here could be the one waiting to start.
    prepared_ = sounding_ == 0 ? 1 : 0;
    renders_[prepared_].SetGain(gain);
    if (renders_[prepared_].Load(module, size)) return true;
    prepared_ = -1;
    return false;
}

void TunePlayer::Stop() {
    // A tune still waiting for the fade before it was never heard: it is dropped.
    next_ = -1;
    // A second Stop during a fade does not start the ramp again.
    if (sounding_ >= 0 && fadeLeft_ < 0) fadeLeft_ = FadeFrames;
}

void TunePlayer::Start() {
    if (prepared_ < 0) return;
    if (sounding_ < 0) {
        sounding_ = prepared_;
        fadeLeft_ = -1;
    } else {
        // next_ is taken up only when a fade runs out, so a tune that is sounding must have been
        // stopped before this.
        next_ = prepared_;
    }
    prepared_ = -1;
}

// One buffer can span the switch: of 512 frames with the whole fade of 352 to go, 352 are faded
// and the next tune, or silence, fills the other 160.
void TunePlayer::Mix(std::int16_t* stereo, int frames) {
    int done = 0;
    while (done < frames) {
        std::int16_t* out = stereo + 2 * done;
        if (sounding_ < 0) {
            std::memset(out, 0, static_cast<std::size_t>(frames - done) * 2 * sizeof(std::int16_t));
            return;
        }
        ModuleRender& render = renders_[sounding_];
        if (fadeLeft_ < 0) {
            render.Mix(out, frames - done);
            return;
        }
        const int count = std::min(fadeLeft_, frames - done);
        render.Mix(out, count);
        // A raised cosine from full to nothing, so the ramp itself adds no click.
        for (int i = 0; i < count; ++i) {
            // Counted from what is left of the whole fade, so the ramp runs on across buffers: 351
            // at its first frame, nearly full, 176 at gain 0.5, and 0 at the last, silent.
            const int left = fadeLeft_ - i - 1;
            const double gain = 0.5 - 0.5 * std::cos(3.14159265358979323846 * left / FadeFrames);
            out[2 * i] = static_cast<std::int16_t>(std::lround(out[2 * i] * gain));
            out[2 * i + 1] = static_cast<std::int16_t>(std::lround(out[2 * i + 1] * gain));
        }
        fadeLeft_ -= count;
        done += count;
        if (fadeLeft_ == 0) {
            sounding_ = next_;
            next_ = -1;
            fadeLeft_ = -1;
        }
    }
}

bool TunePlayer::Position(RenderPosition& position) const {
    if (sounding_ < 0) return false;
    position = renders_[sounding_].Position();
    return true;
}

int TunePlayer::ChannelLevels(XmChannelLevel* levels) const {
    if (sounding_ < 0) return 0;
    // The levels fall in a straight line, unlike the sound's cosine: with 88 of 352 frames left
    // the gain is 0.25.
    const double gain = fadeLeft_ < 0 ? 1.0 : static_cast<double>(fadeLeft_) / FadeFrames;
    return renders_[sounding_].ChannelLevels(levels, gain);
}
