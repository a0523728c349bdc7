/*
 * Gives a scene object a sound source inside AudioSystem, held by id_. The settings live here in
 * settings_, and Push sends them whole, with the current position, after every change. System
 * creates the source when the id isn't valid, so Play and SetLogLabel work even before Awake; the
 * other calls use the id as it stands. Enabling may start the clip, disabling stops it, and
 * destruction gives the source back.
 */
#include "engine/audio/AudioSource.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace tf {

TF_REGISTER_TYPE(AudioSource, "AudioSource");

AudioSource::~AudioSource() {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->Destroy(id_);
}

AudioSystem* AudioSource::System() {
    AudioSystem* audio = AudioSystem::Instance();
    if (audio && !audio->IsValid(id_)) {
        // The id must be stored before Push, which sends the settings to id_. This is how values
        // set before the source existed reach it.
        id_ = audio->Create();
        Push();
    }
    return audio;
}

void AudioSource::Push() {
    if (AudioSystem* audio = AudioSystem::Instance()) {
        settings_.position = transform()->position();
        audio->Set(id_, settings_);
    }
}

void AudioSource::SetVolume(float v) {
    // Out-of-range values are clamped, not refused: 1.5 is stored as 1.
    settings_.volume = std::clamp(v, 0.f, 1.f);
    Push();
}
void AudioSource::SetPitch(float p) {
    settings_.pitch = p;
    Push();
}
void AudioSource::SetLoop(bool loop) {
    settings_.loop = loop;
    Push();
}
void AudioSource::SetMute(bool mute) {
    settings_.mute = mute;
    Push();
}
void AudioSource::SetSpatialBlend(float blend) {
    settings_.spatialBlend = std::clamp(blend, 0.f, 1.f);
    Push();
}
void AudioSource::SetMinDistance(float d) {
    settings_.minDistance = std::max(0.f, d);
    Push();
}
void AudioSource::SetMaxDistance(float d) {
    settings_.maxDistance = std::max(0.f, d);
    Push();
}
void AudioSource::SetRolloffMode(AudioRolloffMode mode) {
    settings_.rolloff = mode;
    Push();
}

void AudioSource::Play() {
    AudioSystem* audio = System();
    if (!audio) return;
    // Refreshes the position first, so the sound starts where the object is now, not where it was
    // at the last push.
    Push();
    audio->Play(id_, clip_.asset());
}

void AudioSource::Stop() {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->Stop(id_);
}
void AudioSource::Pause() {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->Pause(id_);
}
void AudioSource::UnPause() {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->Resume(id_);
}
bool AudioSource::isPlaying() const {
    AudioSystem* audio = AudioSystem::Instance();
    return audio && audio->IsPlaying(id_);
}
bool AudioSource::isPaused() const {
    AudioSystem* audio = AudioSystem::Instance();
    return audio && audio->IsPaused(id_);
}
float AudioSource::time() const {
    AudioSystem* audio = AudioSystem::Instance();
    return audio ? audio->Time(id_) : 0.f;
}

void AudioSource::SetLogLabel(std::string_view soundId, std::string_view channel) {
    if (AudioSystem* audio = System()) audio->SetLabel(id_, soundId, channel);
}

void AudioSource::Awake() { System(); }

void AudioSource::OnEnable() {
    // Runs on every enable, not just the first, so with playOnAwake_ set a source disabled and
    // enabled again starts its clip anew.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
    // A blend of 0 means no spatial part, so the position needn't follow the object each frame.
    if (settings_.spatialBlend <= 0) return;
    if (AudioSystem* audio = AudioSystem::Instance()) audio->SetPosition(id_, transform()->position());
}

void AudioSource::OnDestroy() {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->Destroy(id_);
    // Cleared so that the destructor, which also calls Destroy, no longer names the source
    // released here.
    id_ = {};
}

}  // namespace tf
