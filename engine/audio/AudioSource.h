// AudioSource: a sound player on a scene object. It holds an id into the audio module and pushes its
// settings there whenever they change; a spatial source (spatialBlend above 0) also pushes its
// position after LateUpdate. playOnAwake plays the clip each time the source becomes enabled;
// disabling it stops the sound. Paused sounds resume where they were.
//   auto* s = go->AddComponent<AudioSource>();
//   s->SetClip(AssetDatabase::Load<AudioClip>("Audio/Join1"));  s->SetVolume(0.8f);  s->Play();
// In scene files: {"$type": "AudioSource", "clip": "Audio/Music", "loop": true, "playOnAwake": true,
//   "volume": 0.5, "spatialBlend": 1, "minDistance": 1, "maxDistance": 30, "rolloffMode": 0}
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/Behaviour.h"

#include <memory>
#include <string_view>

namespace tf {

class AudioSource final : public Behaviour {
public:
    ~AudioSource() override;

    AudioClip* clip() const { return clip_.get(); }
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_.Set(std::move(clip)); }
    float volume() const { return settings_.volume; }
    void SetVolume(float v);  // clamped to 0..1
    float pitch() const { return settings_.pitch; }
    void SetPitch(float p);
    bool loop() const { return settings_.loop; }
    void SetLoop(bool loop);
    bool mute() const { return settings_.mute; }
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    float spatialBlend() const { return settings_.spatialBlend; }
    void SetSpatialBlend(float blend);  // 0 flat .. 1 fully 3D
    float minDistance() const { return settings_.minDistance; }
    void SetMinDistance(float d);
    float maxDistance() const { return settings_.maxDistance; }
    void SetMaxDistance(float d);
    AudioRolloffMode rolloffMode() const { return settings_.rolloff; }
    void SetRolloffMode(AudioRolloffMode mode);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const;
    float time() const;  // seconds into the clip
    // What the audio log calls this source's sounds (set by the sound manager that drives it).
    void SetLogLabel(std::string_view soundId, std::string_view channel);
    AudioVoiceId voiceId() const { return id_; }

    template <class V>
    void Fields(V& v) {
        v("clip", clip_);
        v("volume", settings_.volume);
        v("pitch", settings_.pitch);
        v("loop", settings_.loop);
        v("mute", settings_.mute);
        v("playOnAwake", playOnAwake_);
        v("spatialBlend", settings_.spatialBlend);
        v("minDistance", settings_.minDistance);
        v("maxDistance", settings_.maxDistance);
        v("rolloffMode", settings_.rolloff);
    }
    TF_VISIT_FIELDS

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    AudioSystem* System();
    void Push();

    AssetRef<AudioClip> clip_;
    AudioVoiceSettings settings_;
    bool playOnAwake_ = true;
    AudioVoiceId id_;
};

}  // namespace tf
