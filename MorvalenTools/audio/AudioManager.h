// AudioManager: the toolkit's sound service. At creation it makes the players of each authored
// channel ("{channel}_{i}" under an object named after the channel) and knows every sound of the
// channels. A channel hands out its players in rotation: a new sound takes the player used least
// recently. Sounds are named by the asset, its ID text, or an enumeration value whose name is the ID:
//   AudioManager::Instance()->Play("Join3");
//   AudioManager::Instance()->Play(SFX::Laser, 0.5f);           // volume 0.5, the sound's pitch
//   AudioManager::Instance()->PlaySpatialized(data, enemyPlayer);  // on a player placed in the scene
//   AudioManager::Instance()->Mute(Channels::Music, true);
// One global volume scales every sound (a manager created on demand starts silent, at 0).
// Volume and pitch arguments of 999 stand for the sound's own values.
#pragma once

#include "MorvalenTools/audio/AudioData.h"
#include "MorvalenTools/audio/AudioEnums.h"
#include "MorvalenTools/audio/AudioObject.h"
#include "MorvalenTools/core/Singleton.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace MorvalenTools::AudioManager {

class AudioManager : public Core::DesignPatterns::Singleton<AudioManager> {
public:
    static constexpr float kUseSoundValue = AudioObject::kUseSoundValue;

    struct ChannelData {
        std::string name;
        int maxAudioSources = 1;
        bool canOverride = false;
        std::vector<tf::AssetRef<AudioData>> audioDataList;
        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("maxAudioSources", maxAudioSources);
            v("canOverride", canOverride);
            v("audioDataList", audioDataList);
        }
    };
    // A channel's players as a queue: front() is the least recently used.
    struct Channel {
        Channels channel = Channels::SFX;
        std::vector<tf::Ref<AudioObject>> audioObjects;
        std::size_t front = 0;
        AudioObject* At(std::size_t i) const { return audioObjects[(front + i) % audioObjects.size()].get(); }
        // Takes the front player and puts it at the back.
        AudioObject* Rotate();
    };

    float globalVolume = 0;
    std::vector<ChannelData> channelsData;

    // The registered manager, never creating one.
    static AudioManager* Existing() { return Registered(); }

    // ---- playing ----
    void Play(const std::shared_ptr<AudioData>& pAudioData, float pVolume = kUseSoundValue,
              float pPitch = kUseSoundValue);
    void Play(std::string_view pID, float pVolume = kUseSoundValue, float pPitch = kUseSoundValue);
    template <class E>
        requires std::is_enum_v<E>
    void Play(E pAudioEnumValue, float pVolume = kUseSoundValue, float pPitch = kUseSoundValue) {
        if (auto data = FindEnum(pAudioEnumValue, "(Play) {} AudioData was not found or is not an audio enum value."))
            Play(data, pVolume, pPitch);
    }

    void PlaySpatialized(const std::shared_ptr<AudioData>& pAudioData, AudioObject* pAudioObject,
                         float pVolume = kUseSoundValue, float pPitch = kUseSoundValue);
    void PlaySpatialized(std::string_view pID, AudioObject* pAudioObject, float pVolume = kUseSoundValue,
                         float pPitch = kUseSoundValue);
    template <class E>
        requires std::is_enum_v<E>
    void PlaySpatialized(E pAudioEnumValue, AudioObject* pAudioObject, float pVolume = kUseSoundValue,
                         float pPitch = kUseSoundValue) {
        if (auto data = FindEnum(pAudioEnumValue,
                                 "(Play Spatialized) {} AudioData was not found or is not an audio enum value."))
            PlaySpatialized(data, pAudioObject, pVolume, pPitch);
    }

    void Pause(const std::shared_ptr<AudioData>& pAudioData);
    void Pause(std::string_view pID);
    template <class E>
        requires std::is_enum_v<E>
    void Pause(E pAudioEnumValue) {
        if (auto data = FindEnum(pAudioEnumValue, "(Pause) {} AudioData was not found or is not an audio enum value."))
            Pause(data);
    }
    void Resume(const std::shared_ptr<AudioData>& pAudioData);
    void Resume(std::string_view pID);
    template <class E>
        requires std::is_enum_v<E>
    void Resume(E pAudioEnumValue) {
        if (auto data = FindEnum(pAudioEnumValue, "(Resume) {} AudioData was not found or is not an audio enum value."))
            Resume(data);
    }
    void Stop(const std::shared_ptr<AudioData>& pAudioData);
    void Stop(std::string_view pID);
    template <class E>
        requires std::is_enum_v<E>
    void Stops(E pAudioEnumValue) {
        if (auto data = FindEnum(pAudioEnumValue, "(Stop) {} AudioData was not found or is not an audio enum value."))
            Stop(data);
    }
    void StopAll();

    // ---- volume and mute ----
    void ChangeVolume(float pVolume);
    void Mute(Channels pChannel, bool pMute);
    void MuteAllChannels(bool pMute);
    // Appends a player to the known players (a player already known is not added twice).
    void AddAudioObject(AudioObject* pAudioObject);

    // ---- what the manager holds ----
    // The first sound whose ID equals the text, or null.
    std::shared_ptr<AudioData> FindAudioData(std::string_view id) const;
    const std::vector<Channel>& ChannelList() const { return _channels; }
    const std::vector<std::shared_ptr<AudioData>>& AllAudioData() const { return _allAudioData; }
    const std::vector<tf::Ref<AudioObject>>& AllAudioObjects() const { return _allAudioObjects; }

    template <class V>
    void Fields(V& v) {
        v("globalVolume", globalVolume);
        v("channelsData", channelsData);
    }
    TF_VISIT_FIELDS

    void Awake() override;

private:
    void SetUp();
    std::shared_ptr<AudioData> FindId(std::string_view id, const char* notFound) const;
    template <class E>
    std::shared_ptr<AudioData> FindEnum(E value, const char* notFound) const {
        std::string_view name;
        if constexpr (requires { AudioEnumName(value); }) name = AudioEnumName(value);
        if (!name.empty())
            if (auto data = FindAudioData(name)) return data;
        const std::string shown = name.empty() ? std::to_string(static_cast<long long>(value)) : std::string(name);
        tf::Log::Warning(fmt::format(fmt::runtime(notFound), shown));
        return nullptr;
    }
    // The first player, least recently used first, of the sound's channels that holds it; null with the
    // warning when none does.
    AudioObject* Holder(const std::shared_ptr<AudioData>& data, const char* notFound) const;

    std::vector<Channel> _channels;
    std::vector<std::shared_ptr<AudioData>> _allAudioData;
    std::vector<tf::Ref<AudioObject>> _allAudioObjects;
    bool _setUp = false;
};

}  // namespace MorvalenTools::AudioManager
