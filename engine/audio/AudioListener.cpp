/*
 * Forwards the listener's pose and the global volume and pause settings to the AudioSystem, which
 * holds them. Without a system, volume reads 1, pause reads false and the setters do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(AudioListener, "AudioListener");

float AudioListener::volume() {
    AudioSystem* audio = AudioSystem::Instance();
    return audio ? audio->masterVolume() : 1.f;
}
void AudioListener::SetVolume(float volume) {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->SetMasterVolume(volume);
}
bool AudioListener::pause() {
    AudioSystem* audio = AudioSystem::Instance();
    return audio && audio->pausedAll();
}
void AudioListener::SetPause(bool paused) {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->SetPausedAll(paused);
}

// Sends the pose at once, so sounds started before the next LateUpdate are placed against this
// listener.
void AudioListener::OnEnable() { LateUpdate(); }

void AudioListener::LateUpdate() {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->SetListener(transform()->position(), transform()->rotation());
}

}  // namespace tf
