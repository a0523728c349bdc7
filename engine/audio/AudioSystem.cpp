/*
 * Keeps a record for each sound handle and lends the records that sound one of the device's
 * numbered voices. Play takes a voice and Release gives it back; ParamsOf works out what the
 * device is told from the settings, the listener's pose and the master volume. Update runs from
 * the loop's lateUpdate hook, frees voices that have ended and refreshes spatial ones. Pausing one
 * sound, pausing all and losing focus are separate states, so ending one does not undo another.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/app/FrameGovernor.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tf {

// Every engine run gets its sound, made with the loop in the audio module's place.
TF_ENGINE_MODULE(AudioSystem, ModuleOrder::Audio);

// The null device is in place first, so there is a device to call even when no output opens.
AudioSystem::AudioSystem() : device_(std::make_unique<NullAudioDevice>()), loop_(EngineLoop::current()) {
    records_.reserve(64);
    freeRecords_.reserve(64);
    // This capacity is also the limit Release holds the list to.
    finished_.reserve(2 * AudioDevice::kMaxVoices);
    freeVoices_.reserve(AudioDevice::kMaxVoices);
    // Pushed from high to low, so that voice 0 is the first taken from the back.
    for (int v = AudioDevice::kMaxVoices - 1; v >= 0; --v) freeVoices_.push_back(v);
    if (Application::runMode() == RunMode::Windowed) {
        std::string why;
        if (auto device = OpenALDevice::Open(why)) {
            Log::Infof("[Audio] {}", device->name());
            device_ = std::move(device);
        } else {
            Log::Warningf("[Audio] {}: the game goes on silent", why);
        }
    }
    // Both callbacks capture this, so the destructor has to remove them. Outside an engine run
    // there is no loop to hook into.
    if (loop_) updateToken_ = loop_->hooks().lateUpdate.Add([this] { Update(tf::Time::unscaledDeltaTime()); });
    focusToken_ = Application::focusChanged().Add([this](bool focused) { Suspend(!focused); });
}

AudioSystem::~AudioSystem() {
    if (loop_) loop_->hooks().lateUpdate.Remove(updateToken_);
    Application::focusChanged().Remove(focusToken_);
    for (Record& r : records_)
        if (r.voice >= 0) device_->Stop(r.voice);
    CloseLog();
}

AudioSystem* AudioSystem::Instance() { return Engine::Find<AudioSystem>(); }

// Sounds do not carry over to the new device: each one that holds a voice is stopped and reported
// as finished. Passing null selects the null device.
void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    for (Record& r : records_)
        if (r.voice >= 0) Release(r, true);
    // The old device first: OpenAL allows one open device here.
    device_.reset();
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    // A new device knows nothing of a lost focus, so the suspension is applied again.
    if (suspended_) device_->Suspend(true);
}

// Slots count from 1, and 0 means no sound. Destroy raises the generation, so an old id for a
// reused slot finds nothing. The pointer must not be kept across Create, which may move the
// records.
AudioSystem::Record* AudioSystem::Find(AudioVoiceId id) {
    if (id.slot == 0 || id.slot > records_.size()) return nullptr;
    Record& r = records_[id.slot - 1];
    return r.used && r.generation == id.generation ? &r : nullptr;
}

const AudioSystem::Record* AudioSystem::Find(AudioVoiceId id) const {
    return const_cast<AudioSystem*>(this)->Find(id);
}

// Works out the slot from the address, so r must be an element of records_ and not a copy.
AudioVoiceId AudioSystem::IdOf(const Record& r) const {
    return {static_cast<std::uint32_t>(&r - records_.data()) + 1, r.generation};
}

AudioVoiceId AudioSystem::Create() {
    std::uint32_t index;
    if (!freeRecords_.empty()) {
        index = freeRecords_.back();
        freeRecords_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    // A reused record keeps the generation Destroy gave it, which is what tells the new id from
    // older ones.
    Record& r = records_[index];
    r.used = true;
    r.state = State::Stopped;
    r.settings = {};
    r.soundId.clear();
    r.channel.clear();
    return IdOf(r);
}

void AudioSystem::Destroy(AudioVoiceId id) {
    Record* r = Find(id);
    if (!r) return;
    // Not reported as finished, since the id is dead from here on.
    Release(*r, false);
    r->clip.reset();
    r->used = false;
    r->generation++;
    freeRecords_.push_back(id.slot - 1);
}

// A voice of -1 means the record holds none. Only a sound that was playing or paused is reported,
// so stopping twice reports once; when the list is full the report is dropped rather than the list
// grown.
void AudioSystem::Release(Record& r, bool report) {
    if (r.voice >= 0) {
        device_->Stop(r.voice);
        freeVoices_.push_back(r.voice);
        r.voice = -1;
    }
    const bool wasOn = r.state != State::Stopped;
    r.state = State::Stopped;
    if (report && wasOn && finished_.size() < finished_.capacity()) finished_.push_back(IdOf(r));
}

// Both limits are forced to be positive and in order, so neither division can be by zero. With a
// range of 1 to 30 and a distance of 4, linear gives 1 - 3/29, about 0.9, and the other mode 1/4.
// Beyond 30, linear is silent while the other stays at 1/30.
float AudioSystem::Attenuation(const AudioVoiceSettings& s, float distance) {
    const float lo = std::max(1e-4f, s.minDistance);
    const float hi = std::max(lo, s.maxDistance);
    const float d = std::clamp(distance, lo, hi);
    if (s.rolloff == AudioRolloffMode::Linear) return hi > lo ? 1.f - (d - lo) / (hi - lo) : 1.f;
    return lo / d;
}

VoiceParams AudioSystem::ParamsOf(Record& r) {
    const AudioVoiceSettings& s = r.settings;
    VoiceParams p;
    p.pitch = s.pitch;
    p.loop = s.loop;
    const float blend = std::clamp(s.spatialBlend, 0.f, 1.f);
    float attenuation = 1;
    if (blend > 0) {
        const Vector3 local = Quaternion::Inverse(listenerRotation_) * (s.position - listenerPosition_);
        const float distance = glm::length(local);
        // The blend mixes between no attenuation and the full one: blend 0.5 with attenuation 0.25
        // gives 1 + 0.5 * -0.75 = 0.625.
        attenuation = 1.f + blend * (Attenuation(s, distance) - 1.f);
        p.spatial = true;
        // Only the direction matters to the device; a half-flat sound sits nearer the listener's head.
        p.position = distance > 1e-4f ? local / distance * blend : Vector3(0);
    }
    // A muted sound keeps its voice and plays on at gain 0, so unmuting finds it further along.
    p.gain = s.mute ? 0.f : std::max(0.f, s.volume) * masterVolume_ * attenuation;
    r.gain = p.gain;
    return p;
}

void AudioSystem::Push(Record& r) {
    // Without a voice there is nothing to tell the device; Play reads the stored settings when it
    // starts one.
    if (r.voice < 0) return;
    device_->Set(r.voice, ParamsOf(r));
}

void AudioSystem::Set(AudioVoiceId id, const AudioVoiceSettings& settings) {
    Record* r = Find(id);
    if (!r) return;
    r->settings = settings;
    Push(*r);
}

void AudioSystem::SetPosition(AudioVoiceId id, const Vector3& position) {
    // Only stored here; Update passes it on for sounds with a spatial blend.
    if (Record* r = Find(id)) r->settings.position = position;
}

void AudioSystem::SetLabel(AudioVoiceId id, std::string_view soundId, std::string_view channel) {
    Record* r = Find(id);
    if (!r) return;
    r->soundId.assign(soundId);
    r->channel.assign(channel);
}

bool AudioSystem::Play(AudioVoiceId id, std::shared_ptr<AudioClip> clip) {
    Record* r = Find(id);
    if (!r || !clip) return false;
    // A record that already has a voice restarts on it, so one id sounds at most once at a time.
    if (r->voice >= 0) {
        device_->Stop(r->voice);
    } else {
        if (freeVoices_.empty()) {
            if (!warnedFull_) Log::Warningf("[Audio] {} sounds play at once already: {} is not played",
                                            AudioDevice::kMaxVoices, clip->name());
            warnedFull_ = true;
            return false;
        }
        r->voice = freeVoices_.back();
        freeVoices_.pop_back();
    }
    r->clip = std::move(clip);
    (void)r->clip->pcm();  // a clip not decoded yet is now, whatever the device (the same cost everywhere)
    const VoiceParams params = ParamsOf(*r);
    if (!device_->Start(r->voice, *r->clip, params)) {
        Log::Warningf("[Audio] {} cannot start: every music stream is in use", r->clip->name());
        freeVoices_.push_back(r->voice);
        r->voice = -1;
        r->state = State::Stopped;
        return false;
    }
    r->state = State::Playing;
    // The state stays Playing although the device is paused, so that SetPausedAll(false) resumes
    // this sound with the others.
    if (pausedAll_) device_->Pause(r->voice);
    WriteLog(*r);
    return true;
}

void AudioSystem::Stop(AudioVoiceId id) {
    if (Record* r = Find(id)) Release(*r, true);
}

// Voices are stopped before the swap, so the device is not playing the old data when it is
// replaced. The records keep their voice numbers and states meanwhile, which lets each sound start
// again from the beginning on the same voice.
void AudioSystem::ReplaceClip(const AudioClip& clip, const std::function<void()>& replace) {
    std::vector<Record*> sounding;
    for (Record& r : records_)
        if (r.used && r.voice >= 0 && r.clip.get() == &clip && r.state != State::Stopped) {
            device_->Stop(r.voice);
            sounding.push_back(&r);
        }
    replace();
    for (Record* r : sounding) {
        // This can fail when the new sound is streamed and no stream is free; the sound then ends
        // and is reported.
        if (!device_->Start(r->voice, *r->clip, ParamsOf(*r))) {
            Release(*r, true);
            continue;
        }
        // Start sets the voice playing, so a sound that was held must be paused again.
        if (r->state == State::Paused || pausedAll_) device_->Pause(r->voice);
    }
}

void AudioSystem::Pause(AudioVoiceId id) {
    Record* r = Find(id);
    if (!r || r->state != State::Playing) return;
    r->state = State::Paused;
    device_->Pause(r->voice);
}

void AudioSystem::Resume(AudioVoiceId id) {
    Record* r = Find(id);
    if (!r || r->state != State::Paused) return;
    r->state = State::Playing;
    // While everything is paused only the state changes, and SetPausedAll(false) does the actual
    // resuming.
    if (!pausedAll_) device_->Resume(r->voice);
}

bool AudioSystem::IsPlaying(AudioVoiceId id) const {
    const Record* r = Find(id);
    return r && r->state == State::Playing;
}

bool AudioSystem::IsPaused(AudioVoiceId id) const {
    const Record* r = Find(id);
    return r && r->state == State::Paused;
}

float AudioSystem::Time(AudioVoiceId id) {
    Record* r = Find(id);
    return r && r->voice >= 0 ? device_->Time(r->voice) : 0.f;
}

float AudioSystem::Gain(AudioVoiceId id) const {
    const Record* r = Find(id);
    return r ? r->gain : 0.f;
}

void AudioSystem::SetListener(const Vector3& position, const Quaternion& rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.f, 1.f);
    // The master volume is part of each voice's gain, so all sounding voices need new parameters.
    for (Record& r : records_)
        if (r.used) Push(r);
}

void AudioSystem::SetPausedAll(bool paused) {
    if (paused == pausedAll_) return;
    pausedAll_ = paused;
    for (Record& r : records_) {
        // Sounds paused one by one are skipped, so they stay paused when the rest resumes. A
        // playing record always holds a voice.
        if (!r.used || r.state != State::Playing) continue;
        if (paused)
            device_->Pause(r.voice);
        else
            device_->Resume(r.voice);
    }
}

void AudioSystem::Suspend(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    device_->Suspend(suspended);
}

void AudioSystem::Update(float realSeconds) {
    // Sounds reported between two updates, by Stop for example, stay listed until the next one
    // starts.
    finished_.clear();
    // A resting screen (the start menu waiting) has time to spare: the loaded sounds are decoded
    // then, one a frame, rather than at launch or at their first play in the fight.
    if (FrameGovernor::resting()) AudioClip::DecodeOnePending();
    // Streams are refilled before the loop asks which voices have finished.
    device_->Update(realSeconds);
    for (Record& r : records_) {
        if (!r.used || r.voice < 0) continue;
        if (r.state == State::Playing && device_->Finished(r.voice)) {
            Release(r, true);
            continue;
        }
        // The listener or the source may have moved since the last frame; flat sounds are pushed
        // only when their settings or the master volume change.
        if (r.settings.spatialBlend > 0) Push(r);
    }
}

// Sounds held by SetPausedAll still count, as their state remains Playing.
int AudioSystem::playingCount() const {
    int n = 0;
    for (const Record& r : records_) n += r.used && r.state == State::Playing;
    return n;
}

// Closes a log that is already open, and empties the file if it exists.
bool AudioSystem::OpenLog(const std::string& path) {
    CloseLog();
    log_ = std::fopen(path.c_str(), "w");
    if (!log_) {
        Log::Errorf("[Audio] cannot write the audio log {}", path);
        return false;
    }
    fmt::print(log_, "# time\tid\tchannel\tvolume\tclip\n");
    return true;
}

void AudioSystem::CloseLog() {
    if (log_) std::fclose(log_);
    log_ = nullptr;
}

void AudioSystem::WriteLog(const Record& r) {
    if (!log_) return;
    const std::string& id = r.soundId.empty() ? r.clip->name() : r.soundId;
    fmt::print(log_, "{:.3f}\t{}\t{}\t{:.3f}\t{}{}\n", tf::Time::unscaledTimeAsDouble(), id,
               r.channel.empty() ? std::string_view("-") : std::string_view(r.channel), r.settings.volume,
               r.clip->name(), r.settings.mute ? "\tmuted" : "");
    // Flushed after each line, so the log is up to date even if the run ends abruptly.
    std::fflush(log_);
}

}  // namespace tf
