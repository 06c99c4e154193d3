/*
 * Plays the model's voice list on a fixed pool of AL sources. Open creates the device, context and
 * slots; after that each Present finds or claims a slot per voice, has Follow bring the AL source
 * in line, releases slots whose voice was not in the list, and purges the buffers of dead clips.
 * Release has to come before the purge, because AL refuses to delete a buffer that is still
 * attached to a source. Slots remember the pitch, gain and loop flag last sent, so AL hears of
 * these only when they change.
 */
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"

namespace td {

namespace {

constexpr float kDriftTolerance = 0.1f;  // seconds of disagreement we live with

// Samples are -1..1 floats in the model; AL wants 16-bit PCM.
int16_t ToPcm16(float x) {
    // clamp would let NaN through, and lrint has no defined result for it.
    if (!(x == x)) return 0;  // NaN
    x = std::clamp(x, -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767, and 0.5 gives
    // 16383.5, rounded to 16384.
    return static_cast<int16_t>(std::lrint(x * 32767.0f));
}

}  // namespace

struct OpenALBackend::Impl {
    struct Slot {
        ALuint source = 0;
        uint64_t sourceId = 0;  // 0: free
        const AudioClip* clip = nullptr;
        uint32_t serial = 0;
        // No voice carries a -1 here, so the first Follow on a slot sends pitch, gain and loop
        // flag.
        float pitch = -1, gain = -1;
        int looping = -1;
        bool held = false;  // stopped at the model's place while paused
        long long stamp = 0;
    };
    struct Buffer {
        // Weak, so that a cached upload does not keep its clip alive; raw is there for comparing
        // addresses.
        std::weak_ptr<const AudioClip> clip;
        const AudioClip* raw = nullptr;
        ALuint buffer = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<Slot> slots;
    std::vector<Buffer> buffers;
    std::vector<int16_t> scratch;
    long long frame = 0;
    int uploads = 0;
    int dropped = 0;
    bool warnedFull = false;

    // The order matters: sources let go of their buffers before these are deleted, both need the
    // context, and the context goes before its device. This also cleans up after an Open that gave
    // up halfway, when the context or device may be null.
    ~Impl() {
        if (context) {
            alcMakeContextCurrent(context);
            for (Slot& s : slots) {
                alSourceStop(s.source);
                alSourcei(s.source, AL_BUFFER, 0);
                alDeleteSources(1, &s.source);
            }
            for (Buffer& b : buffers) alDeleteBuffers(1, &b.buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // AL calls act on whichever context is current, so another context made current since the last
    // frame would otherwise receive them.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    Slot* FindSlot(uint64_t id) {
        for (Slot& s : slots)
            if (s.sourceId == id) return &s;
        return nullptr;
    }
    const Slot* FindSlot(uint64_t id) const { return const_cast<Impl*>(this)->FindSlot(id); }

    ALuint BufferFor(const AudioClipRef& clip) {
        // A new clip can be allocated at a dead clip's address, so a matching pointer counts only
        // while the weak reference lives.
        for (Buffer& b : buffers)
            if (b.raw == clip.get() && !b.clip.expired()) return b.buffer;
        ALenum format;
        if (clip->channels == 1)
            format = AL_FORMAT_MONO16;
        else if (clip->channels == 2)
            format = AL_FORMAT_STEREO16;
        else {
            TD_LOG_WARN("audio", "clip '%s' has %d channels; only mono and stereo play", clip->name.c_str(),
                        clip->channels);
            // Buffer 0 leaves the source empty and silent. Follow still records the clip, so the
            // warning does not come back each frame while the voice keeps its slot.
            return 0;
        }
        scratch.resize(clip->samples.size());
        std::transform(clip->samples.begin(), clip->samples.end(), scratch.begin(), ToPcm16);
        ALuint buffer = 0;
        // Clears any older error, so the check below reports only on this upload.
        alGetError();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, format, scratch.data(), static_cast<ALsizei>(scratch.size() * sizeof(int16_t)),
                     clip->sampleRate);
        if (ALenum err = alGetError(); err != AL_NO_ERROR) {
            TD_LOG_WARN("audio", "upload of clip '%s' failed (AL error 0x%x)", clip->name.c_str(), err);
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers.push_back({clip, clip.get(), buffer});
        ++uploads;
        return buffer;
    }

    // Detaches the buffer so that it can be deleted, and marks the slot free. The cached pitch,
    // gain and loop flag may stay, as Follow resets them when the next source id moves in.
    void Release(Slot& s) {
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        s.sourceId = 0;
        s.clip = nullptr;
    }

    // Buffers of clips that no longer exist; none is attached, as the voice
    // that held the clip alive left its slot first.
    void PurgeBuffers() {
        // Backwards, so the last entry moved into the gap is one already checked.
        for (size_t i = buffers.size(); i-- > 0;) {
            if (!buffers[i].clip.expired()) continue;
            alDeleteBuffers(1, &buffers[i].buffer);
            buffers[i] = buffers.back();
            buffers.pop_back();
        }
    }

    // The model's place as an AL offset, kept inside the buffer: OpenAL Soft
    // refuses an offset past the end and emscripten's OpenAL throws on one,
    // and the clip's float length (and the float offset) can round up past
    // the buffer's exact length.
    static float Offset(const AudioVoice& v) {
        const AudioClip* c = v.clip.get();
        const double exact = c && c->sampleRate > 0 ? static_cast<double>(c->frames()) / c->sampleRate : 0.0;
        // A 1 s clip asked for position 1.0 gets 0.9999. For a clip shorter than 0.1 ms the upper
        // bound becomes 0, which keeps the clamp's limits in order.
        return static_cast<float>(std::clamp(v.position, 0.0, std::max(0.0, exact - 1e-4)));
    }

    void Seek(Slot& s, const AudioVoice& v, bool play) {
        // A rewound source reports AL_INITIAL, not AL_PAUSED, so this flag is how Follow knows to
        // start it when the pause ends.
        s.held = !play;
        // Rewind rather than stop: a source back in its initial state takes
        // an offset everywhere, where emscripten's OpenAL throws on a seek
        // of a stopped one.
        alSourceRewind(s.source);
        alSourcef(s.source, AL_SEC_OFFSET, Offset(v));
        if (play) {
            alSourcePlay(s.source);
            // Some implementations only take an offset on a source that plays.
            alSourcef(s.source, AL_SEC_OFFSET, Offset(v));
        }
    }

    // Works from identity to clip to settings to place, as each step can undo what the next relies
    // on: a new source id forgets the clip, and a new clip forces a restart. After a restart the
    // source is already where the model wants it, so the state checks below are skipped.
    void Follow(Slot& s, const AudioVoice& v) {
        bool restart = false;
        if (s.sourceId != v.sourceId) {
            s.sourceId = v.sourceId;
            s.clip = nullptr;
            s.pitch = s.gain = -1;
            s.looping = -1;
            s.held = false;
        }
        if (s.clip != v.clip.get()) {
            // AL rejects a buffer change on a source that is playing or paused.
            alSourceStop(s.source);
            alSourcei(s.source, AL_BUFFER, static_cast<ALint>(BufferFor(v.clip)));
            s.clip = v.clip.get();
            restart = true;
        }
        // Catches a replay or a seek, where source id and clip stay the same and only the serial
        // tells.
        if (s.serial != v.serial) restart = true;
        s.serial = v.serial;
        const float pitch = std::max(v.pitch, 0.01f);  // AL wants > 0; pitch 0 arrives as paused
        if (s.pitch != pitch) alSourcef(s.source, AL_PITCH, s.pitch = pitch);
        if (s.gain != v.gain) alSourcef(s.source, AL_GAIN, s.gain = v.gain);
        if (s.looping != int(v.loop)) alSourcei(s.source, AL_LOOPING, (s.looping = int(v.loop)) ? AL_TRUE : AL_FALSE);

        if (restart) {
            Seek(s, v, !v.paused);
            return;
        }
        ALint state = AL_INITIAL;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        if (v.paused) {
            // A source that is held, already paused or played out needs nothing.
            if (state == AL_PLAYING) alSourcePause(s.source);
            return;
        }
        if (s.held) {  // started or moved while paused: now it goes
            Seek(s, v, true);
            return;
        }
        if (state == AL_PAUSED) {
            // Goes on from where AL paused it. Updating state keeps the loop check below from
            // taking the source for a stopped one and seeking.
            alSourcePlay(s.source);
            state = AL_PLAYING;
        }
        // If AL finishes before the model does, the source stays silent until its voice leaves the
        // list.
        if (!v.loop) return;  // a one-shot plays out on the device's clock
        // A loop never stops by itself, and the music should stay where the
        // model has it (after a stall, a seek or a lost device).
        if (state != AL_PLAYING) {
            Seek(s, v, true);
            return;
        }
        const double len = v.clip->length();
        ALfloat offset = 0;
        alGetSourcef(s.source, AL_SEC_OFFSET, &offset);
        // In a 10 s loop with AL at 9.95 and the model at 0.02, the plain difference is 9.93, but
        // the remainder is -0.07, which is within tolerance.
        const double drift = len > 0 ? std::remainder(offset - v.position, len) : 0.0;  // across the wrap
        if (std::abs(drift) > kDriftTolerance) alSourcef(s.source, AL_SEC_OFFSET, Offset(v));
    }
};

// Each early return destroys impl, whose destructor releases whatever was created by then.
std::unique_ptr<OpenALBackend> OpenALBackend::Open(int maxVoices) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        TD_LOG_WARN("audio", "no OpenAL device opens");
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        TD_LOG_WARN("audio", "OpenAL context creation failed (ALC error 0x%x)", alcGetError(impl->device));
        return nullptr;
    }
    // A leftover error would make the first check in the loop look like a device without voices.
    alGetError();
    for (int i = 0; i < maxVoices; ++i) {
        ALuint src = 0;
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) break;  // the device has fewer voices
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(src, AL_POSITION, 0, 0, 0);
        alSourcef(src, AL_ROLLOFF_FACTOR, 0);
        impl->slots.push_back({src});
    }
    if (impl->slots.empty()) {
        TD_LOG_WARN("audio", "OpenAL device gives no sources");
        return nullptr;
    }
    const char* dev = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    TD_LOG_INFO("audio", "OpenAL on '%s' with %d voices", dev ? dev : "?", static_cast<int>(impl->slots.size()));
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is a complete type, because unique_ptr needs that to destroy it.
OpenALBackend::~OpenALBackend() = default;

const char* OpenALBackend::deviceName() const {
    const char* d = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
    return d ? d : "";
}

void OpenALBackend::Present(std::span<const AudioVoice> voices) {
    Impl& m = *impl_;
    m.MakeCurrent();
    // The stamp of this pass: a slot in use that does not carry it after the loop belongs to a
    // source that has stopped.
    const long long frame = ++m.frame;
    for (const AudioVoice& v : voices) {
        if (!v.clip) continue;
        Impl::Slot* s = m.FindSlot(v.sourceId);
        if (!s) {
            // Follow writes the id into the slot, so the next voice no longer sees it as free.
            // Slots of sounds that just ended are released after this loop, so with a full pool a
            // new sound gets one a frame later and joins at the model's current position.
            for (Impl::Slot& free : m.slots)
                if (free.sourceId == 0) {
                    s = &free;
                    break;
                }
        }
        if (!s) {
            // Counts each voice in each frame: one sound left out for 60 frames adds 60.
            ++m.dropped;
            if (!m.warnedFull) {
                m.warnedFull = true;
                TD_LOG_WARN("audio", "all %d voices busy; further sounds stay silent",
                            static_cast<int>(m.slots.size()));
            }
            continue;
        }
        s->stamp = frame;
        m.Follow(*s, v);
    }
    for (Impl::Slot& s : m.slots)
        if (s.sourceId != 0 && s.stamp != frame) m.Release(s);
    m.PurgeBuffers();
}

OpenALBackend::Stats OpenALBackend::stats() const {
    Stats st;
    st.pooledSources = static_cast<int>(impl_->slots.size());
    for (const Impl::Slot& s : impl_->slots)
        if (s.sourceId != 0) ++st.activeVoices;
    st.buffers = static_cast<int>(impl_->buffers.size());
    st.uploads = impl_->uploads;
    st.droppedVoices = impl_->dropped;
    return st;
}

OpenALBackend::VoiceInfo OpenALBackend::Inspect(uint64_t sourceId) const {
    VoiceInfo info;
    const Impl::Slot* s = impl_->FindSlot(sourceId);
    // Id 0 would match any free slot, so it is turned away as not found.
    if (!s || sourceId == 0) return info;
    impl_->MakeCurrent();
    info.found = true;
    ALint state = AL_INITIAL, looping = 0;
    alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    alGetSourcei(s->source, AL_LOOPING, &looping);
    alGetSourcef(s->source, AL_PITCH, &info.pitch);
    alGetSourcef(s->source, AL_GAIN, &info.gain);
    alGetSourcef(s->source, AL_SEC_OFFSET, &info.offset);
    info.alPlaying = state == AL_PLAYING;
    info.alPaused = state == AL_PAUSED;
    info.looping = looping == AL_TRUE;
    return info;
}

std::unique_ptr<AudioBackend> CreateDeviceAudioBackend() {
    if (auto al = OpenALBackend::Open()) return al;
    TD_LOG_WARN("audio", "sound device unavailable; playing silently");
    return std::make_unique<NullAudioBackend>();
}

}  // namespace td
