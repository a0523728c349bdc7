// AudioSystem: the engine's sound module, made with every engine run (see AudioModule). It owns every sound player's state in one array, keyed by
// AudioVoiceId (slot + generation, like Ref<T>); AudioSource components hold an id and push their
// settings here, AudioListener pushes the listener's pose. Once per frame, after LateUpdate, Update():
//   1. the device refills its streams and advances;
//   2. players whose sound ended become stopped and are listed in finished() for this frame;
//   3. spatial players get their gain and pan again for where they and the listener now are.
// Gain = volume × AudioListener volume × distance attenuation blended by spatialBlend (0 mute when
// muted); the device only pans. Players borrow one of the device's voices while they play (64 at most);
// a play beyond that is refused with a warning. A steady frame allocates nothing.
// With OpenLog(FILE) every sound started is written as one line: time, ID, channel, volume, clip.
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class AudioClip;

struct AudioVoiceId {
    std::uint32_t slot = 0;        // 1-based; 0 is no player
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    friend bool operator==(const AudioVoiceId&, const AudioVoiceId&) = default;
};

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

// What a player plays with; AudioSource mirrors its fields into it.
struct AudioVoiceSettings {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
    Vector3 position{0};
};

class AudioSystem final : public EngineService {
public:
    AudioSystem();
    ~AudioSystem() override;

    // The running engine's audio module when it was attached; null otherwise (never creates one).
    static AudioSystem* Instance();

    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() { return *device_; }

    AudioVoiceId Create();
    void Destroy(AudioVoiceId id);
    bool IsValid(AudioVoiceId id) const { return Find(id) != nullptr; }

    void Set(AudioVoiceId id, const AudioVoiceSettings& settings);
    void SetPosition(AudioVoiceId id, const Vector3& position);
    // The names the log writes for this player's sounds (an ID and a channel); empty: the clip's name.
    void SetLabel(AudioVoiceId id, std::string_view soundId, std::string_view channel);

    // Starts the clip from its beginning (a playing sound is cut); false when nothing could start.
    bool Play(AudioVoiceId id, std::shared_ptr<AudioClip> clip);
    // Runs `replace`, which changes `clip` in place (content that arrived after its stand-in): the
    // players sounding it stop first and start again with the new sound, from its beginning.
    void ReplaceClip(const AudioClip& clip, const std::function<void()>& replace);
    void Stop(AudioVoiceId id);
    void Pause(AudioVoiceId id);
    void Resume(AudioVoiceId id);
    bool IsPlaying(AudioVoiceId id) const;  // started, not ended or stopped, not paused
    bool IsPaused(AudioVoiceId id) const;
    float Time(AudioVoiceId id);
    // The gain the device was last given for this player.
    float Gain(AudioVoiceId id) const;

    void SetListener(const Vector3& position, const Quaternion& rotation);
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    // Pauses (true) or resumes every playing player, as AudioListener.pause does.
    void SetPausedAll(bool paused);
    bool pausedAll() const { return pausedAll_; }
    // Focus lost: the device's output stops; regained: it resumes.
    void Suspend(bool suspended);
    bool suspended() const { return suspended_; }

    void Update(float realSeconds);
    // Players whose sound ended (or was stopped) during the last Update or since.
    std::span<const AudioVoiceId> finished() const { return finished_; }
    int playingCount() const;

    bool OpenLog(const std::string& path);
    void CloseLog();

    // Attenuation of a spatial sound at `distance` (1 inside minDistance).
    static float Attenuation(const AudioVoiceSettings& s, float distance);

private:
    enum class State : std::uint8_t { Stopped, Playing, Paused };
    struct Record {
        std::uint32_t generation = 1;
        bool used = false;
        State state = State::Stopped;
        int voice = -1;
        float gain = 0;
        AudioVoiceSettings settings;
        std::shared_ptr<AudioClip> clip;
        std::string soundId, channel;
    };
    Record* Find(AudioVoiceId id);
    const Record* Find(AudioVoiceId id) const;
    AudioVoiceId IdOf(const Record& r) const;
    VoiceParams ParamsOf(Record& r);
    void Push(Record& r);
    void Release(Record& r, bool report);
    void WriteLog(const Record& r);

    std::unique_ptr<AudioDevice> device_;
    std::vector<Record> records_;
    std::vector<std::uint32_t> freeRecords_;
    std::vector<int> freeVoices_;
    std::vector<AudioVoiceId> finished_;
    Vector3 listenerPosition_{0};
    Quaternion listenerRotation_{1, 0, 0, 0};
    float masterVolume_ = 1;
    bool pausedAll_ = false;
    bool suspended_ = false;
    bool warnedFull_ = false;
    std::FILE* log_ = nullptr;
    EngineLoop* loop_ = nullptr;
    EventToken updateToken_ = 0, focusToken_ = 0;
};

}  // namespace tf
