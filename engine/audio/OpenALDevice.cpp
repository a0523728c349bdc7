/*
 * Plays clips through OpenAL with one source per voice. Start either attaches a decoded clip's
 * whole buffer or, for a streaming clip, claims a free stream and queues its first buffers. From
 * then on Update takes played buffers off the queue, Fill decodes more of the clip into them, and
 * they are queued again, so Update must run often enough to stay ahead of playback. Finished or
 * Stop gives the stream back for another voice. A file-wide pointer to the open device lets the
 * clip release hook find and delete a clip's uploaded buffer.
 */
#include "engine/audio/OpenALDevice.h"

#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#define STB_VORBIS_HEADER_ONLY  // the implementation is in libstb
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <cmath>

namespace tf {

namespace {
constexpr int kDecoderMemory = 256 * 1024;  // stb_vorbis working memory of one stream
}

// Streams and voices refer to each other by index: while streams[i] is used,
// voices[streams[i].voice].stream is i. Start sets both sides and CloseStream clears both, so
// change them together.
struct OpenALDevice::Impl {
    struct Stream {
        bool used = false;
        int voice = -1;
        // Not owned. The decoder reads the clip's encoded bytes in place, so the clip must outlive
        // the stream.
        const AudioClip* clip = nullptr;
        stb_vorbis* decoder = nullptr;
        std::array<ALuint, kStreamBuffers> buffers{};
        // Handed to stb_vorbis as its only working memory. It stays with the slot when the decoder
        // closes, ready for the next clip.
        std::vector<char> decoderMemory;
        bool ended = false;    // the decoder reached the end of a clip that does not loop
        bool loop = false;
        long long consumed = 0;  // frames of the buffers already played
    };
    struct Voice {
        bool active = false;
        bool paused = false;
        int stream = -1;
        int frames = 0;  // clip length in frames
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    LPALCDEVICEPAUSESOFT pause = nullptr;
    LPALCDEVICERESUMESOFT resume = nullptr;
    std::array<ALuint, kMaxVoices> sources{};
    std::array<Voice, kMaxVoices> voices{};
    std::array<Stream, kMaxStreams> streams{};
    std::vector<std::int16_t> scratch;  // one stream buffer of decoded samples
    std::vector<AudioClip*> uploaded;   // clips holding a buffer of this device

    // Decodes up to one buffer of the stream; false when nothing more comes.
    bool Fill(Stream& s, ALuint buffer) {
        const int channels = s.clip->channels();
        int frames = 0;
        bool rewound = false;  // a loop that gives nothing even from its start is over
        while (frames < kStreamFrames) {
            // The decoder counts its room in single samples but returns frames, hence the factor
            // of channels in the offset and the size but not in the sum below.
            int got = stb_vorbis_get_samples_short_interleaved(s.decoder, channels, scratch.data() + frames * channels,
                                                               (kStreamFrames - frames) * channels);
            if (got > 0) {
                frames += got;
                rewound = false;
                continue;
            }
            // At the end a looping clip rewinds and goes on filling the same buffer, so the loop
            // has no gap: a 5000-frame clip gives 5000 frames, then 3192 more from its start to
            // reach 8192. Two empty reads in a row end it, which prevents an endless loop.
            if (!s.loop || rewound) {
                s.ended = true;
                break;
            }
            stb_vorbis_seek_start(s.decoder);
            rewound = true;
        }
        // A short last buffer still counts as filled even though ended is set, so the clip's tail
        // is heard.
        if (frames == 0) return false;
        alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, scratch.data(),
                     frames * channels * static_cast<int>(sizeof(std::int16_t)), s.clip->frequency());
        return true;
    }

    // Frees the slot but keeps its OpenAL buffers for reuse. The source has to be stopped before
    // AL_BUFFER is set to 0, which takes every queued buffer off it; OpenAL refuses that change on
    // a playing or paused source.
    void CloseStream(int index) {
        Stream& s = streams[index];
        if (!s.used) return;
        ALuint source = sources[s.voice];
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        if (s.decoder) stb_vorbis_close(s.decoder);
        s.decoder = nullptr;
        s.used = false;
        voices[s.voice].stream = -1;
        s.voice = -1;
        s.clip = nullptr;
    }
};

namespace {
OpenALDevice::Impl* g_live = nullptr;  // the open device, for clips let go of after it

// Order in the list does not matter, so the last entry fills the gap. A clip that was never
// uploaded here, or one let go of after the device closed, is left alone.
void ReleaseClip(AudioClip& clip) {
    if (!g_live) return;
    auto& up = g_live->uploaded;
    for (std::size_t i = 0; i < up.size(); ++i)
        if (up[i] == &clip) {
            up[i] = up.back();
            up.pop_back();
            ALuint b = clip.backendBuffer;
            alDeleteBuffers(1, &b);
            clip.backendBuffer = 0;
            return;
        }
}
}  // namespace

OpenALDevice::OpenALDevice() : impl_(std::make_unique<Impl>()) {}

OpenALDevice::~OpenALDevice() {
    Impl& m = *impl_;
    if (m.context) {
        // Sources let go of their buffers first, because OpenAL will not delete a buffer that is
        // still attached. The objects go while the context is current, then the context, then the
        // device.
        for (int i = 0; i < kMaxStreams; ++i) m.CloseStream(i);
        for (ALuint s : m.sources) {
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
        }
        alDeleteSources(kMaxVoices, m.sources.data());
        for (auto& s : m.streams) alDeleteBuffers(kStreamBuffers, s.buffers.data());
        for (AudioClip* clip : m.uploaded) {
            ALuint b = clip->backendBuffer;
            alDeleteBuffers(1, &b);
            // Clips can outlive the device; a zero name makes a later device upload them again.
            clip->backendBuffer = 0;
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m.context);
    }
    if (m.device) alcCloseDevice(m.device);
    // Init can fail before it registers the device, so only the registered one clears the pointer.
    if (g_live == &m) g_live = nullptr;
}

std::unique_ptr<OpenALDevice> OpenALDevice::Open(std::string& error) {
    std::unique_ptr<OpenALDevice> d(new OpenALDevice());
    d->impl_->device = alcOpenDevice(nullptr);
    if (!d->impl_->device) {
        error = "no sound output device could be opened";
        return nullptr;
    }
    d->impl_->context = alcCreateContext(d->impl_->device, nullptr);
    // Init also reports a null context. On failure `d` goes out of scope and its destructor closes
    // the device.
    if (!d->Init(error)) return nullptr;
    const ALCchar* spec = alcGetString(d->impl_->device, ALC_ALL_DEVICES_SPECIFIER);
    d->description_ = std::string("OpenAL Soft on ") + (spec ? spec : "the default output");
    return d;
}

std::unique_ptr<OpenALDevice> OpenALDevice::OpenLoopback(int frequency, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback devices";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    std::unique_ptr<OpenALDevice> d(new OpenALDevice());
    Impl& m = *d->impl_;
    m.device = open ? open(nullptr) : nullptr;
    if (!m.device) {
        error = "no OpenAL loopback device could be opened";
        return nullptr;
    }
    m.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(m.device, "alcRenderSamplesSOFT"));
    // Attribute pairs end with a 0. Stereo 16-bit output means Render writes two samples per
    // frame.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                            ALC_FREQUENCY, frequency, 0};
    m.context = alcCreateContext(m.device, attrs);
    if (!d->Init(error)) return nullptr;
    d->description_ = "OpenAL Soft loopback";
    return d;
}

bool OpenALDevice::Init(std::string& error) {
    Impl& m = *impl_;
    if (!m.context || !alcMakeContextCurrent(m.context)) {
        error = "no OpenAL context could be made";
        return false;
    }
    if (g_live) {
        error = "an OpenAL device is open already";
        return false;
    }
    // Clears any older error, so the check below speaks only of alGenSources.
    alGetError();
    alGenSources(kMaxVoices, m.sources.data());
    if (alGetError() != AL_NO_ERROR) {
        m.sources.fill(0);
        error = "OpenAL gives fewer than 64 sources";
        return false;
    }
    for (auto& s : m.streams) {
        alGenBuffers(kStreamBuffers, s.buffers.data());
        s.decoderMemory.resize(kDecoderMemory);
    }
    // Room for 8192 frames of two channels, 16384 samples. All streams can share it because
    // alBufferData copies the samples before the next Fill.
    m.scratch.resize(static_cast<std::size_t>(kStreamFrames) * 2);
    m.uploaded.reserve(64);
    alDistanceModel(AL_NONE);  // distance is applied by AudioSystem; OpenAL only pans
    // Positions arrive already in listener space, so OpenAL must not apply a listener pose of its
    // own.
    for (ALuint s : m.sources) alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    if (alcIsExtensionPresent(m.device, "ALC_SOFT_pause_device")) {
        m.pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(m.device, "alcDevicePauseSOFT"));
        m.resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(m.device, "alcDeviceResumeSOFT"));
    }
    g_live = &m;
    AudioClip::SetReleaseHook(&ReleaseClip);
    return true;
}

// Does nothing on a device opened with Open, which has no render function; `out` is then left as
// it was.
void OpenALDevice::Render(std::int16_t* out, int frames) {
    if (impl_->render) impl_->render(impl_->device, out, frames);
}

bool OpenALDevice::Start(int voice, const AudioClip& clip, const VoiceParams& params) {
    Impl& m = *impl_;
    ALuint source = m.sources[voice];
    // Must come before the voice is reset below, since Stop needs the old stream index to close
    // that stream.
    Stop(voice);
    Impl::Voice& v = m.voices[voice];
    v = Impl::Voice{};
    v.frames = clip.samples();
    if (clip.loadType() == AudioClipLoadType::Streaming) {
        int index = -1;
        for (int i = 0; i < kMaxStreams; ++i)
            if (!m.streams[i].used) {
                index = i;
                break;
            }
        if (index < 0) return false;
        Impl::Stream& s = m.streams[index];
        stb_vorbis_alloc alloc{s.decoderMemory.data(), kDecoderMemory};
        int err = 0;
        s.decoder = stb_vorbis_open_memory(clip.encoded().data(), static_cast<int>(clip.encoded().size()), &err, &alloc);
        // The slot is not marked used yet, so a clip that cannot be opened leaves it free.
        if (!s.decoder) return false;
        s.used = true;
        s.voice = voice;
        s.clip = &clip;
        s.ended = false;
        s.loop = params.loop;
        s.consumed = 0;
        v.stream = index;
        int queued = 0;
        for (ALuint b : s.buffers) {
            // Short clips need fewer buffers: 10000 frames give one of 8192 and one of 1808, and
            // the third Fill returns false.
            if (!m.Fill(s, b)) break;
            alSourceQueueBuffers(source, 1, &b);
            ++queued;
        }
        if (queued == 0) {
            m.CloseStream(index);
            return false;
        }
        // Fill does the looping for streams. With AL_LOOPING on, the source would replay its queue
        // and never report buffers as processed.
        alSourcei(source, AL_LOOPING, AL_FALSE);
    } else {
        if (clip.backendBuffer == 0) {
            ALuint b = 0;
            alGenBuffers(1, &b);
            alBufferData(b, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.pcm().data(),
                         static_cast<ALsizei>(clip.pcm().size() * sizeof(std::int16_t)), clip.frequency());
            // The clip is const to callers, but it caches the name of its uploaded buffer so that
            // later plays and other voices share it.
            auto& mutableClip = const_cast<AudioClip&>(clip);
            mutableClip.backendBuffer = b;
            m.uploaded.push_back(&mutableClip);
        }
        alSourcei(source, AL_BUFFER, static_cast<ALint>(clip.backendBuffer));
        alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    }
    // Needs v.stream to be settled, as Set picks the way of looping from it, and comes before play
    // so the first samples already have the right gain and position.
    Set(voice, params);
    alSourcePlay(source);
    v.active = true;
    return true;
}

void OpenALDevice::Stop(int voice) {
    Impl& m = *impl_;
    Impl::Voice& v = m.voices[voice];
    if (v.stream >= 0) m.CloseStream(v.stream);
    alSourceStop(m.sources[voice]);
    alSourcei(m.sources[voice], AL_BUFFER, 0);  // a stopped source lets go of its clip's buffer
    v.active = false;
    v.paused = false;
}

void OpenALDevice::Pause(int voice) {
    // Finished and Update read this flag: a paused voice is not over, and its stream must not be
    // restarted.
    impl_->voices[voice].paused = true;
    alSourcePause(impl_->sources[voice]);
}

void OpenALDevice::Resume(int voice) {
    impl_->voices[voice].paused = false;
    alSourcePlay(impl_->sources[voice]);
}

void OpenALDevice::Set(int voice, const VoiceParams& p) {
    Impl& m = *impl_;
    ALuint s = m.sources[voice];
    alSourcef(s, AL_GAIN, std::max(0.f, p.gain));
    // OpenAL has no reverse playback, so the sign is dropped: -1.5 plays at 1.5, and 0 becomes
    // 0.01.
    alSourcef(s, AL_PITCH, std::clamp(std::fabs(p.pitch), 0.01f, 4.f));
    // Listener space is left-handed (z forward); OpenAL looks down -z.
    if (p.spatial)
        alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
    else
        alSource3f(s, AL_POSITION, 0, 0, 0);
    // A stream's loop flag matters only when Fill reaches the clip's end; buffers already queued
    // play on as decoded.
    Impl::Voice& v = m.voices[voice];
    if (v.stream >= 0)
        m.streams[v.stream].loop = p.loop;
    else
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
}

bool OpenALDevice::Finished(int voice) {
    Impl& m = *impl_;
    Impl::Voice& v = m.voices[voice];
    if (!v.active) return true;
    if (v.paused) return false;
    if (v.stream >= 0) {
        Impl::Stream& s = m.streams[v.stream];
        ALint state = 0;
        alGetSourcei(m.sources[voice], AL_SOURCE_STATE, &state);
        // A stopped source alone is not enough, since a stream that ran dry stops too and is
        // started again by Update.
        if (!(s.ended && state == AL_STOPPED)) return false;
        m.CloseStream(v.stream);
    } else {
        ALint state = 0;
        alGetSourcei(m.sources[voice], AL_SOURCE_STATE, &state);
        if (state != AL_STOPPED) return false;
    }
    v.active = false;
    return true;
}

float OpenALDevice::Time(int voice) {
    Impl& m = *impl_;
    Impl::Voice& v = m.voices[voice];
    if (!v.active) return 0;
    ALint offset = 0;
    alGetSourcei(m.sources[voice], AL_SAMPLE_OFFSET, &offset);
    long long frames = offset;
    int frequency = 44100;
    if (v.stream >= 0) {
        // The offset counts from the start of the current queue, so frames already taken off it
        // are added.
        frames += m.streams[v.stream].consumed;
        if (m.streams[v.stream].clip) frequency = m.streams[v.stream].clip->frequency();
    }
    // Brings a looping stream back into the clip: with 441000 frames at 44.1 kHz, 450560 played
    // frames become 9560, about 0.22 s.
    if (v.frames > 0) frames %= v.frames;
    ALint rate = 0;
    ALint buffer = 0;
    alGetSourcei(m.sources[voice], AL_BUFFER, &buffer);
    if (buffer) alGetBufferi(static_cast<ALuint>(buffer), AL_FREQUENCY, &rate);
    if (rate > 0) frequency = rate;
    return static_cast<float>(frames) / static_cast<float>(frequency);
}

void OpenALDevice::Update(float /*seconds*/) {
    Impl& m = *impl_;
    for (Impl::Stream& s : m.streams) {
        if (!s.used) continue;
        ALuint source = m.sources[s.voice];
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint b = 0;
            alSourceUnqueueBuffers(source, 1, &b);
            ALint size = 0;
            alGetBufferi(b, AL_SIZE, &size);
            // Two bytes per sample: a full stereo buffer of 32768 bytes is 8192 frames.
            s.consumed += size / (2 * s.clip->channels());
            // Once the decoder has ended, played buffers stay off the queue, so it drains and the
            // source stops for good.
            if (!s.ended && m.Fill(s, b)) alSourceQueueBuffers(source, 1, &b);
        }
        // Restart a stream that ran dry (a long frame), unless it is paused or over.
        ALint state = 0, queued = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        if (state == AL_STOPPED && queued > 0 && !m.voices[s.voice].paused) alSourcePlay(source);
    }
}

void OpenALDevice::Suspend(bool suspended) {
    Impl& m = *impl_;
    // Pausing the whole device leaves each voice's own paused flag as it was, so voices paused
    // before stay paused after.
    if (m.pause && m.resume) {
        if (suspended)
            m.pause(m.device);
        else
            m.resume(m.device);
    } else if (suspended) {
        alcSuspendContext(m.context);
    } else {
        alcProcessContext(m.context);
    }
}

}  // namespace tf
