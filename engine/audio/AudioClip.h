// AudioClip: a sound as an asset. Files below the content root named without their extension:
//   AssetRef<AudioClip> clip;  ...  "clip": "Audio/Join1"          // _Game/Audio/Join1.ogg (or .wav)
//   auto music = AssetDatabase::Load<AudioClip>("Audio/Music");
// Short Ogg Vorbis sounds keep their compressed bytes when loaded and are decoded once into 16-bit
// samples when first needed (their first play, or DecodeOnePending while the screen rests), so a launch
// decodes nothing it does not play. Ogg Vorbis files longer than kStreamAbove seconds (music) are
// decoded bit by bit while they play. WAV files are PCM (8 or 16 bit, mono or stereo), read at once.
#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

enum class AudioClipLoadType { DecompressOnLoad = 0, Streaming = 1 };

class AudioClip final : public Asset {
public:
    static constexpr float kStreamAbove = 6.f;  // seconds
    // What a sound file may claim: its sample rate, and its length in frames (20 minutes at 8 kHz).
    static constexpr unsigned kMinFrequency = 8000, kMaxFrequency = 192000;
    static constexpr unsigned kMaxFrames = 8000u * 60 * 20;
    // The Ogg Vorbis decoder's working memory, the most one sound's decoder may use.
    static constexpr int kDecoderMemory = 256 * 1024;

    AudioClip() = default;
    ~AudioClip() override;

    // A decoded clip from interleaved 16-bit samples (tools, tests, generated sounds).
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<std::int16_t> samples, int channels,
                                             int frequency);
    // Reads Ogg Vorbis or WAV bytes (told apart by their header); null with the reason in `error`.
    static std::shared_ptr<AudioClip> Decode(const std::uint8_t* data, std::size_t size, std::string& error);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int samples() const { return frames_; }  // frames: one sample per channel
    float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.f; }
    AudioClipLoadType loadType() const { return loadType_; }

    // Decoded clips: interleaved samples (decoded now if they were not yet). Streamed clips: empty.
    const std::vector<std::int16_t>& pcm() const {
        if (!encoded_.empty() && loadType_ == AudioClipLoadType::DecompressOnLoad) DecodeNow();
        return pcm_;
    }
    bool decoded() const { return encoded_.empty() || loadType_ == AudioClipLoadType::Streaming; }
    // Streamed clips: the Ogg Vorbis file.
    const std::vector<std::uint8_t>& encoded() const { return encoded_; }
    // Reads its file again (content that arrived after a stand-in, a short silence, was loaded); what
    // plays it starts again with the new sound.
    bool ReadAgain(const std::string& file, std::string& error) override;

    // Decodes one loaded clip that is not decoded yet; false when there was none.
    static bool DecodeOnePending();
    // Clips decoded so far in this process (tests: nothing is decoded where it would cost a frame).
    static std::uint64_t decodeCount();

    // The back end's buffer for a decoded clip (0: none yet); kept here so it is uploaded once.
    std::uint32_t backendBuffer = 0;
    // Called with the clip when it is destroyed, so the back end can let go of its buffer.
    using ReleaseFn = void (*)(AudioClip&);
    static void SetReleaseHook(ReleaseFn fn);

private:
    void DecodeNow() const;

    mutable std::vector<std::int16_t> pcm_;
    mutable std::vector<std::uint8_t> encoded_;
    int channels_ = 1;
    int frequency_ = 44100;
    mutable int frames_ = 0;
    AudioClipLoadType loadType_ = AudioClipLoadType::DecompressOnLoad;
};

}  // namespace tf
