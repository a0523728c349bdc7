/*
 * Builds a pool of AudioObject players for each channel and routes sounds to them. A request by
 * text ID is resolved to an AudioData first, then handled by the overload that takes the asset.
 * Play picks the channel by the sound's kind and rotates to its next player, while Pause, Resume
 * and Stop look for a player that already holds the sound. _allAudioObjects also contains players
 * that joined from outside the channels, which is how StopAll, volume and mute reach them.
 */
#include "MorvalenTools/audio/AudioManager.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace MorvalenTools::AudioManager {

TF_REGISTER_TYPE(AudioManager, "AudioManager", "MorvalenTools.AudioManager.AudioManager");

// With three players and front at 2, this returns player 2 and moves front to 0. The players never
// move in the vector; only the index does.
AudioObject* AudioManager::Channel::Rotate() {
    if (audioObjects.empty()) return nullptr;
    AudioObject* player = audioObjects[front].get();
    front = (front + 1) % audioObjects.size();
    return player;
}

void AudioManager::Awake() {
    Singleton::Awake();
    // Only the registered instance builds players, and _setUp keeps a repeated Awake from building
    // them twice.
    if (Registered() == this && !_setUp) SetUp();
}

void AudioManager::SetUp() {
    _setUp = true;
    // Sounds are gathered before channels are checked, so those of a channel left out below can
    // still be found by ID.
    for (const ChannelData& entry : channelsData)
        for (const auto& ref : entry.audioDataList)
            if (auto data = ref.asset()) _allAudioData.push_back(std::move(data));

    for (const ChannelData& entry : channelsData) {
        std::shared_ptr<AudioData> first = entry.audioDataList.empty() ? nullptr : entry.audioDataList.front().asset();
        if (!first) {
            tf::Log::Errorf("[AudioManager] the channel \"{}\" has no AudioData to take its channel from: it is left out",
                            entry.name);
            continue;
        }
        Channel channel;
        // The kind comes from the first sound alone; the other sounds in the list are not compared
        // with it.
        channel.channel = first->channel;
        tf::GameObject* holder = tf::GameObject::Create(entry.name);
        holder->transform()->SetParent(transform(), false);
        // At least one player is made even for an authored 0, so Rotate has something to hand out.
        const int count = std::clamp(entry.maxAudioSources, 1, 999);
        channel.audioObjects.reserve(static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i) {
            tf::GameObject* g = tf::GameObject::Create(fmt::format("{}_{}", entry.name, i));
            g->transform()->SetParent(holder->transform(), false);
            auto* player = g->AddComponent<AudioObject>();
            player->SetOverride(entry.canOverride);
            player->channel = channel.channel;
            // Each player goes into both lists: the channel's for rotation, the overall one for
            // volume, mute and StopAll.
            channel.audioObjects.emplace_back(player);
            _allAudioObjects.emplace_back(player);
        }
        _channels.push_back(std::move(channel));
    }
}

// IDs are not checked for duplicates; the sound listed earliest in channelsData wins.
std::shared_ptr<AudioData> AudioManager::FindAudioData(std::string_view id) const {
    for (const auto& data : _allAudioData)
        if (data->ID() == id) return data;
    return nullptr;
}

// notFound is a format string with one {} for the ID. It is parsed at run time, so a placeholder
// with no matching argument throws instead of failing to compile.
std::shared_ptr<AudioData> AudioManager::FindId(std::string_view id, const char* notFound) const {
    if (auto data = FindAudioData(id)) return data;
    tf::Log::Warning(fmt::format(fmt::runtime(notFound), id));
    return nullptr;
}

void AudioManager::Play(const std::shared_ptr<AudioData>& pAudioData, float pVolume, float pPitch) {
    if (!pAudioData) return;
    Channel* channel = nullptr;
    // When several channels share a kind, the first one gets every new sound. Holder, by contrast,
    // searches them all.
    for (Channel& c : _channels)
        if (c.channel == pAudioData->channel) {
            channel = &c;
            break;
        }
    if (!channel) {
        tf::Log::Warningf("(Play) {} AudioData was not found.", pAudioData->ID());
        return;
    }
    if (AudioObject* player = channel->Rotate()) player->Play(pAudioData, pVolume, pPitch);
    // The warning doesn't stop the sound, which has already been handed to the channel's player.
    if (pAudioData->spatialBlend != 0)
        tf::Log::Warningf("You are currently playing a spatialized audio ({}) without using the method "
                          "\"PlaySpatialized\" which can result in weird and unwanted audio behaviours.",
                          pAudioData->ID());
}

void AudioManager::Play(std::string_view pID, float pVolume, float pPitch) {
    if (auto data = FindId(pID, "(Play) {} AudioData ID was not found.")) Play(data, pVolume, pPitch);
}

// Bypasses the channels: the given player is used directly and no rotation takes place.
void AudioManager::PlaySpatialized(const std::shared_ptr<AudioData>& pAudioData, AudioObject* pAudioObject,
                                   float pVolume, float pPitch) {
    if (pAudioData && pAudioObject) pAudioObject->Play(pAudioData, pVolume, pPitch);
}

void AudioManager::PlaySpatialized(std::string_view pID, AudioObject* pAudioObject, float pVolume, float pPitch) {
    if (auto data = FindId(pID, "(Play Spatialized) {} AudioData ID was not found."))
        PlaySpatialized(data, pAudioObject, pVolume, pPitch);
}

AudioObject* AudioManager::Holder(const std::shared_ptr<AudioData>& data, const char* notFound) const {
    if (!data) return nullptr;
    for (const Channel& c : _channels) {
        if (c.channel != data->channel) continue;
        // At counts from front, so with three players and front at 2 the order is 2, 0, 1.
        for (std::size_t i = 0; i < c.audioObjects.size(); ++i) {
            AudioObject* player = c.At(i);
            // Matches the asset a player holds, not whether it is sounding, so a paused player is
            // found and Resume can work. Players outside the channels are not searched.
            if (player && player->currentAudioData.get() == data.get()) return player;
        }
    }
    tf::Log::Warning(fmt::format(fmt::runtime(notFound), data->ID()));
    return nullptr;
}

// When several players hold the same sound, only the one Holder finds first is paused; Resume and
// Stop choose in the same way.
void AudioManager::Pause(const std::shared_ptr<AudioData>& pAudioData) {
    if (AudioObject* p = Holder(pAudioData, "(Pause) {} AudioData was not found or was not currently playing."))
        p->Pause();
}
void AudioManager::Pause(std::string_view pID) {
    if (auto data = FindId(pID, "(Pause) {} AudioData ID was not found.")) Pause(data);
}
void AudioManager::Resume(const std::shared_ptr<AudioData>& pAudioData) {
    if (AudioObject* p = Holder(pAudioData, "(Resume) {} AudioData was not found or was not currently playing."))
        p->Resume();
}
void AudioManager::Resume(std::string_view pID) {
    if (auto data = FindId(pID, "(Resume) {} AudioData ID was not found.")) Resume(data);
}
void AudioManager::Stop(const std::shared_ptr<AudioData>& pAudioData) {
    if (AudioObject* p = Holder(pAudioData, "(Stop) {} AudioData was not found or was not currently playing."))
        p->Stop();
}
void AudioManager::Stop(std::string_view pID) {
    if (auto data = FindId(pID, "(Stop) {} AudioData ID was not found.")) Stop(data);
}

void AudioManager::StopAll() {
    for (const auto& ref : _allAudioObjects)
        if (AudioObject* p = ref.get(); p && p->IsPlaying()) p->Stop();
}

void AudioManager::ChangeVolume(float pVolume) {
    // Kept within 0 to 1, so 1.7 becomes 1 and -0.2 becomes 0. The stored value is what
    // AudioObject::Play reads for sounds started later.
    globalVolume = pVolume < 0 ? 0.f : std::min(pVolume, 1.f);
    for (const auto& ref : _allAudioObjects)
        if (AudioObject* p = ref.get(); p && p->IsPlaying()) p->ChangeVolume(globalVolume);
}

// Idle players are included because AudioObject::Play doesn't touch the mute flag; a sound started
// later on this channel stays muted.
void AudioManager::Mute(Channels pChannel, bool pMute) {
    for (const auto& ref : _allAudioObjects)
        if (AudioObject* p = ref.get(); p && p->channel == pChannel) p->Mute(pMute);
}

void AudioManager::MuteAllChannels(bool pMute) {
    for (const auto& ref : _allAudioObjects)
        if (AudioObject* p = ref.get()) p->Mute(pMute);
}

// The player joins only the overall list, so rotation never hands it out.
void AudioManager::AddAudioObject(AudioObject* pAudioObject) {
    if (!pAudioObject) return;
    for (const auto& ref : _allAudioObjects)
        if (ref.get() == pAudioObject) return;
    _allAudioObjects.emplace_back(pAudioObject);
}

}  // namespace MorvalenTools::AudioManager
