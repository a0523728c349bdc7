// OpenALDevice: the back end on OpenAL Soft. Open() takes the system's default output; OpenLoopback()
// renders into memory when asked (benchmarks, tests, machines without a sound card). All sources, stream
// buffers and decoder memory are made when the device opens, so playing sounds allocates nothing; a
// decoded clip's buffer is uploaded the first time it plays and kept until the clip goes away.
// Music (streamed clips) is decoded on the main thread in Update, a few buffers ahead.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class OpenALDevice final : public AudioDevice {
public:
    static constexpr int kStreamBuffers = 3;
    static constexpr int kStreamFrames = 8192;  // per buffer: about 0.19 s at 44.1 kHz

    ~OpenALDevice() override;
    // Null (and the reason in `error`) when no output device or context can be made.
    static std::unique_ptr<OpenALDevice> Open(std::string& error);
    static std::unique_ptr<OpenALDevice> OpenLoopback(int frequency, std::string& error);
    // Loopback devices: mixes `frames` stereo frames of everything playing into `out`.
    void Render(std::int16_t* out, int frames);

    const char* name() const override { return description_.c_str(); }
    bool Start(int voice, const AudioClip& clip, const VoiceParams& params) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Set(int voice, const VoiceParams& params) override;
    bool Finished(int voice) override;
    float Time(int voice) override;
    void Update(float seconds) override;
    void Suspend(bool suspended) override;

    struct Impl;

private:
    OpenALDevice();
    bool Init(std::string& error);
    std::unique_ptr<Impl> impl_;
    std::string description_;
};

}  // namespace tf
