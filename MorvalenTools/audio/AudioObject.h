// AudioObject: one sound player of the audio manager, on a scene object that always carries an
// AudioSource (added with the component when missing). The manager creates its players in channels;
// a player placed in a scene with an authored `currentAudioData` joins the manager in its first frame,
// so that global volume, mute and StopAll reach it. Volume and pitch arguments of 999 stand for the
// sound's own values.
//   audioObject->Play(data);            // the sound's volume and pitch
//   audioObject->Play(data, 0.5f);      // volume 0.5 (times the sound's volumeRatio and the global volume)
#pragma once

#include "MorvalenTools/audio/AudioData.h"
#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"

#include <memory>

namespace MorvalenTools::AudioManager {

class AudioObject : public tf::Behaviour {
public:
    static constexpr float kUseSoundValue = 999;

    tf::AssetRef<AudioData> currentAudioData;
    bool canOverride = false;
    Channels channel = Channels::SFX;

    void Setup(Channels pChannel);
    void SetOverride(bool pCanOverride) { canOverride = pCanOverride; }
    void Play(const std::shared_ptr<AudioData>& pAudioData, float pVolume = kUseSoundValue, float pPitch = kUseSoundValue);
    void Play(float pVolume = kUseSoundValue, float pPitch = kUseSoundValue);
    void Pause();
    void Resume();
    void Stop();
    // The player's volume for a global volume: base × volumeRatio × pVolume.
    void ChangeVolume(float pVolume);
    void Mute(bool pMute);

    bool IsPlaying() const;
    tf::AudioSource* audioSource() const { return _audioSource.get(); }
    float BaseVolume() const { return _baseVolume; }

    template <class V>
    void Fields(V& v) {
        v("currentAudioData", currentAudioData);
        v("canOverride", canOverride);
        v("channel", channel);
    }
    TF_VISIT_FIELDS

    void Awake() override;
    void Start() override;

private:
    tf::Ref<tf::AudioSource> _audioSource;
    float _baseVolume = 1;
};

}  // namespace MorvalenTools::AudioManager
