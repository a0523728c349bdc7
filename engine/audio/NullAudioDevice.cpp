/*
 * Stands in for a sound card by counting play positions: Start fills a voice, Update moves it on
 * by real time, and Finished reports when the count has passed the clip's length.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioClip.h"

#include <cmath>

namespace tf {

bool NullAudioDevice::Start(int voice, const AudioClip& clip, const VoiceParams& params) {
    Voice& v = voices_[voice];
    v = Voice{true, false, params.loop, 0.f, clip.length(), params.pitch};
    return true;
}

void NullAudioDevice::Stop(int voice) { voices_[voice].playing = false; }
void NullAudioDevice::Pause(int voice) { voices_[voice].paused = true; }
void NullAudioDevice::Resume(int voice) { voices_[voice].paused = false; }

void NullAudioDevice::Set(int voice, const VoiceParams& params) {
    voices_[voice].loop = params.loop;
    voices_[voice].pitch = params.pitch;
}

bool NullAudioDevice::Finished(int voice) { return !voices_[voice].playing; }
float NullAudioDevice::Time(int voice) { return voices_[voice].position; }

void NullAudioDevice::Update(float seconds) {
    if (suspended_) return;
    for (Voice& v : voices_) {
        if (!v.playing || v.paused) continue;
        // At pitch 2 a frame of 0.02 s advances 0.04 s; a negative pitch counts forwards too.
        v.position += seconds * std::fabs(v.pitch);
        if (v.position < v.length) continue;
        // A loop keeps its overshoot: position 5 in a 2 s clip becomes 1. A clip of length 0 ends
        // even when looping, since fmod by 0 gives no number.
        if (v.loop && v.length > 0)
            v.position = std::fmod(v.position, v.length);
        else
            v.playing = false;
    }
}

}  // namespace tf
