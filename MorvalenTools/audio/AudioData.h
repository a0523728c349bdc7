// AudioData: one sound of the audio manager, a settings asset ({"$type": "AudioData", ...}). It plays
// `audioClip`, or for a `multi` sound a clip of `audioClips` chosen by `shuffleMode` at every play, on
// its `channel`, with its volume, pitch, loop and spatial blend unless the caller gives others.
// Its ID is the asset's name with every blank replaced by "_" ("Big Boom" -> "Big_Boom").
// The clip-choice state starts again whenever the asset is loaded.
#pragma once

#include "MorvalenTools/audio/AudioEnums.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>
#include <vector>

namespace MorvalenTools::AudioManager {

class AudioData : public tf::Asset {
public:
    enum class ShuffleModes : int { Order = 0, Random = 1, RandomWithoutRepetitions = 2 };

    bool multi = false;
    tf::AssetRef<tf::AudioClip> audioClip;
    ShuffleModes shuffleMode = ShuffleModes::Order;
    std::vector<tf::AssetRef<tf::AudioClip>> audioClips;
    Channels channel = Channels::SFX;
    bool playOnAwake = false;
    bool loop = false;
    float volumeRatio = 1;
    float volume = 1;
    float pitch = 1;
    float spatialBlend = 0;

    const std::string& ID() const;

    // Each returns a clip of audioClips, or null when there is none to give.
    std::shared_ptr<tf::AudioClip> GetAudioClipInOrder();
    std::shared_ptr<tf::AudioClip> GetRandomAudioClip();
    // Never the clip given last time; every other one can come. A sound with a single clip gives it
    // again rather than nothing.
    std::shared_ptr<tf::AudioClip> GetRandomAudioClipWithoutRepetition();

    template <class V>
    void Fields(V& v) {
        v("multi", multi);
        v("audioClip", audioClip);
        v("shuffleMode", shuffleMode);
        v("audioClips", audioClips);
        v("channel", channel);
        v("playOnAwake", playOnAwake);
        v("loop", loop);
        v("volumeRatio", volumeRatio);
        v("volume", volume);
        v("pitch", pitch);
        v("spatialBlend", spatialBlend);
    }
    TF_VISIT_FIELDS

    // A channel or shuffle mode the manager does not know, or a pitch, volume or blend it cannot play,
    // is a content problem (and put back in range).
    void Validate(std::vector<std::string>& problems);

    // Starts the clip choice again (also done when the asset loads).
    void ResetChoice();
    void OnLoaded() override { ResetChoice(); }

private:
    int _currentAudioClipIndex = 0;
    std::vector<tf::AssetRef<tf::AudioClip>> _availableAudioClips;
    tf::AssetRef<tf::AudioClip> _previousAudioClip;
    mutable std::string id_, idFrom_;
};

}  // namespace MorvalenTools::AudioManager
