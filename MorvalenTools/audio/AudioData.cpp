/*
 * Gives sounds their lookup names and picks the clip for sounds that have several. The in-order
 * and no-repetition choices keep state between plays, which ResetChoice puts back to the start;
 * the plain random one keeps none. Validate pulls authored values into playable ranges.
 */
#include "MorvalenTools/audio/AudioData.h"

#include "engine/reflect/FieldChecks.h"

#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace MorvalenTools::AudioManager {

TF_REGISTER_TYPE(AudioData, "AudioData", "MorvalenTools.AudioManager.AudioData");

std::string_view AudioEnumName(SFX value) {
    switch (value) {
        case SFX::Laser: return "Laser";
        case SFX::PowerUp: return "PowerUp";
    }
    return {};
}

std::string_view AudioEnumName(Music value) {
    switch (value) {
        case Music::Music_1: return "Music_1";
        case Music::Music_2: return "Music_2";
    }
    return {};
}

std::string_view ChannelName(Channels channel) {
    switch (channel) {
        case Channels::SFX: return "SFX";
        case Channels::Music: return "Music";
    }
    return "?";
}

const std::string& AudioData::ID() const {
    // Cached, so looking sounds up by name allocates nothing once the names are known.
    if (id_.empty() || idFrom_ != name()) {
        // The raw name is kept beside the ID because the two differ when it has blanks; comparing
        // it detects a rename.
        idFrom_ = name();
        id_ = name();
        std::replace(id_.begin(), id_.end(), ' ', '_');
    }
    return id_;
}

void AudioData::ResetChoice() {
    _currentAudioClipIndex = 0;
    // The draw pool is a copy, so a later change to audioClips reaches it only through another
    // reset.
    _availableAudioClips = audioClips;
    _previousAudioClip = {};
}

std::shared_ptr<tf::AudioClip> AudioData::GetAudioClipInOrder() {
    if (audioClips.empty()) return nullptr;
    // The list may have become shorter since the last play, so a stale index goes back to 0.
    if (_currentAudioClipIndex < 0 || _currentAudioClipIndex >= static_cast<int>(audioClips.size()))
        _currentAudioClipIndex = 0;
    std::shared_ptr<tf::AudioClip> clip = audioClips[_currentAudioClipIndex].asset();
    // Wraps around: three clips play as 0, 1, 2, 0.
    _currentAudioClipIndex = (_currentAudioClipIndex + 1) % static_cast<int>(audioClips.size());
    return clip;
}

std::shared_ptr<tf::AudioClip> AudioData::GetRandomAudioClip() {
    if (audioClips.empty()) return nullptr;
    return audioClips[tf::Random::Range(0, static_cast<int>(audioClips.size()))].asset();
}

std::shared_ptr<tf::AudioClip> AudioData::GetRandomAudioClipWithoutRepetition() {
    // With a single clip, the first draw empties the pool and later calls land here.
    if (_availableAudioClips.empty()) return _previousAudioClip.asset();
    const int drawn = tf::Random::Range(0, static_cast<int>(_availableAudioClips.size()));
    tf::AssetRef<tf::AudioClip> clip = _availableAudioClips[drawn];
    _availableAudioClips.erase(_availableAudioClips.begin() + drawn);
    // The previous clip returns only after the draw, so it cannot come twice running. With A, B,
    // C: drawing B leaves A, C; drawing A next leaves C, and B rejoins.
    if (_previousAudioClip.asset()) _availableAudioClips.push_back(_previousAudioClip);
    _previousAudioClip = clip;
    return clip.asset();
}

void AudioData::Validate(std::vector<std::string>& problems) {
    tf::KeepEnumInRange(problems, "channel", channel, Channels::SFX, Channels::Music, Channels::SFX);
    tf::KeepEnumInRange(problems, "shuffleMode", shuffleMode, ShuffleModes::Order, ShuffleModes::RandomWithoutRepetitions,
                        ShuffleModes::Order);
    tf::KeepInRange(problems, "pitch", pitch, 0.05f, 4.f);
    tf::KeepInRange(problems, "volume", volume, 0.f, 1.f);
    tf::KeepInRange(problems, "volumeRatio", volumeRatio, 0.f, 1.f);
    tf::KeepInRange(problems, "spatialBlend", spatialBlend, 0.f, 1.f);
}

}  // namespace MorvalenTools::AudioManager
