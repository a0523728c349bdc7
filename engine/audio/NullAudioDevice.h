// NullAudioDevice: the silent back end of headless runs and of machines without a sound card. It keeps
// each voice's play position, so sounds finish when they would have finished aloud (by real frame time,
// times their pitch) and the game behaves the same with or without speakers.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <array>

namespace tf {

class NullAudioDevice final : public AudioDevice {
public:
    const char* name() const override { return "null"; }
    bool isNull() const override { return true; }
    bool Start(int voice, const AudioClip& clip, const VoiceParams& params) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Set(int voice, const VoiceParams& params) override;
    bool Finished(int voice) override;
    float Time(int voice) override;
    void Update(float seconds) override;
    void Suspend(bool suspended) override { suspended_ = suspended; }

private:
    struct Voice {
        bool playing = false, paused = false, loop = false;
        float position = 0, length = 0, pitch = 1;
    };
    std::array<Voice, kMaxVoices> voices_{};
    bool suspended_ = false;
};

}  // namespace tf
