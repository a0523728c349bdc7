// Fuzzes the Ogg Vorbis path of the sound reader: any bytes after an "OggS" capture pattern either decode
// to a clip within the length budget or are refused with a reason; the claimed length never sizes an
// allocation before it is checked.
#include "engine/audio/AudioClip.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) bytes.insert(bytes.begin(), {'O', 'g', 'g', 'S'});
    std::string error;
    auto clip = tf::AudioClip::Decode(bytes.data(), bytes.size(), error);
    if (!clip && error.empty()) std::abort();  // a refusal always says why
    if (clip) {
        if (clip->channels() < 1 || clip->channels() > 2 || clip->samples() <= 0) std::abort();
        if (static_cast<unsigned>(clip->samples()) > tf::AudioClip::kMaxFrames) std::abort();
        if (clip->loadType() != tf::AudioClipLoadType::Streaming &&
            clip->pcm().size() != static_cast<std::size_t>(clip->samples()) * clip->channels())
            std::abort();
    }
    return 0;
}
