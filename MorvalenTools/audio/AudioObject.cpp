/*
 * Drives one AudioSource from an AudioData. Play picks the clip, works out the volume and copies
 * the sound's settings to the source before starting it; the other calls act on that source and do
 * nothing without one. The player reads the global volume from the manager at each start, and the
 * manager pushes later changes through ChangeVolume.
 */
#include "MorvalenTools/audio/AudioObject.h"

#include "MorvalenTools/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::AudioManager {

TF_REGISTER_TYPE(AudioObject, "AudioObject", "MorvalenTools.AudioManager.AudioObject");

void AudioObject::Awake() {
    tf::AudioSource* source = GetComponent<tf::AudioSource>();
    if (!source) {
        source = gameObject()->AddComponent<tf::AudioSource>();
        // Only a source added here is changed; one already on the object keeps its own setting
        // until Play.
        source->SetPlayOnAwake(false);
    }
    _audioSource = source;
}

void AudioObject::Start() {
    // Players without a sound at this point don't join here; the manager's own are already in its
    // list.
    if (AudioData* data = currentAudioData.get()) Setup(data->channel);
}

void AudioObject::Setup(Channels pChannel) {
    channel = pChannel;
    // Uses Existing so that joining never creates a manager.
    if (AudioManager* manager = AudioManager::Existing()) manager->AddAudioObject(this);
}

void AudioObject::Play(const std::shared_ptr<AudioData>& pAudioData, float pVolume, float pPitch) {
    // Must run before the sound is set, since an empty currentAudioData marks the first use.
    // Joining twice is harmless, as AddAudioObject ignores a known player.
    if (!currentAudioData && pAudioData && pAudioData->spatialBlend != 0) Setup(pAudioData->channel);
    currentAudioData.Set(pAudioData);
    Play(pVolume, pPitch);
}

void AudioObject::Play(float pVolume, float pPitch) {
    AudioData* data = currentAudioData.get();
    if (!data) {
        tf::Log::Errorf("there is no AudioData attached to \"{}\" AudioObject. Can't play audio.", gameObject()->name());
        return;
    }
    tf::AudioSource* source = _audioSource.get();
    if (!source) return;
    // Without canOverride, a player already sounding this audioClip carries on instead of
    // restarting.
    if (!canOverride && source->clip() == data->audioClip.get() && source->isPlaying()) return;

    std::shared_ptr<tf::AudioClip> clip = data->audioClip.asset();
    if (data->multi) {
        switch (data->shuffleMode) {
            case AudioData::ShuffleModes::Order: clip = data->GetAudioClipInOrder(); break;
            case AudioData::ShuffleModes::Random: clip = data->GetRandomAudioClip(); break;
            case AudioData::ShuffleModes::RandomWithoutRepetitions:
                clip = data->GetRandomAudioClipWithoutRepetition();
                break;
        }
    }
    // Reached by a single sound without a clip or a multi sound with an empty list; whatever the
    // source was playing is left alone.
    if (!clip) {
        tf::Log::Errorf("[AudioManager] {} has no clip to play", data->ID());
        return;
    }
    const float base = pVolume == kUseSoundValue ? data->volume : pVolume;
    AudioManager* manager = AudioManager::Instance();
    const float global = manager ? manager->globalVolume : 0.f;
    // Kept without volumeRatio and global volume, so ChangeVolume can recompute the product from
    // scratch.
    _baseVolume = base;
    source->SetClip(std::move(clip));
    // With volumeRatio 0.8, base 0.5 and global 0.5 the source gets 0.2.
    source->SetVolume(data->volumeRatio * base * global);
    source->SetPitch(pPitch == kUseSoundValue ? data->pitch : pPitch);
    source->SetPlayOnAwake(data->playOnAwake);
    source->SetLoop(data->loop);
    source->SetSpatialBlend(data->spatialBlend);
    source->SetLogLabel(data->ID(), ChannelName(data->channel));
    source->Play();
}

void AudioObject::Pause() {
    if (tf::AudioSource* s = _audioSource.get()) s->Pause();
}

void AudioObject::Resume() {
    tf::AudioSource* s = _audioSource.get();
    if (!s || s->isPlaying()) return;
    // A paused source continues; one that was stopped or has ended is started again with its
    // present clip and settings.
    if (s->isPaused())
        s->UnPause();
    else
        s->Play();
}

void AudioObject::Stop() {
    tf::AudioSource* s = _audioSource.get();
    if (s && s->isPlaying()) s->Stop();
}

void AudioObject::ChangeVolume(float pVolume) {
    AudioData* data = currentAudioData.get();
    tf::AudioSource* s = _audioSource.get();
    if (s) s->SetVolume(_baseVolume * (data ? data->volumeRatio : 1.f) * pVolume);
}

void AudioObject::Mute(bool pMute) {
    if (tf::AudioSource* s = _audioSource.get()) s->SetMute(pMute);
}

bool AudioObject::IsPlaying() const {
    tf::AudioSource* s = _audioSource.get();
    return s && s->isPlaying();
}

}  // namespace MorvalenTools::AudioManager
