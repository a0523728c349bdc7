// AudioDevice: the sound back end under AudioSystem. It plays voices, numbered 0 .. kMaxVoices - 1, each
// one clip with a gain, a pitch, a loop flag and a position relative to the listener (x right, y up,
// z forward; the system has already applied distance, mute and volumes, so the device only pans).
// Two back ends: NullAudioDevice (headless, or no sound card: keeps time, plays nothing) and
// OpenALDevice (OpenAL Soft). Voices beyond what a device offers are refused, never allocated.
#pragma once

#include "engine/core/Math.h"

namespace tf {

class AudioClip;

struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool spatial = false;
    Vector3 position{0};  // listener space; only when spatial
};

class AudioDevice {
public:
    static constexpr int kMaxVoices = 64;
    static constexpr int kMaxStreams = 4;  // voices playing streamed clips at once

    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    virtual bool isNull() const { return false; }

    // Starts `clip` on the voice from its beginning; false when the device cannot (no free stream).
    virtual bool Start(int voice, const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Set(int voice, const VoiceParams& params) = 0;
    // True once a started voice has played to its end (never for a looping one) or was stopped.
    virtual bool Finished(int voice) = 0;
    // Seconds played of the voice's clip.
    virtual float Time(int voice) = 0;
    // Once per frame: refills streams (real seconds since the last call).
    virtual void Update(float seconds) = 0;
    // Focus lost (true) or regained (false): the output stops and resumes where it was.
    virtual void Suspend(bool suspended) = 0;
};

}  // namespace tf
