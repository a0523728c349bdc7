// Fuzzes the WAV reader: any bytes either decode to a clip whose samples match its size, or are refused
// with a reason. (Ogg Vorbis pages go to stb_vorbis, fuzzed by its own authors.)
#include "engine/audio/AudioClip.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return 0;
    std::string error;
    auto clip = tf::AudioClip::Decode(data, size, error);
    if (!clip && error.empty()) std::abort();  // a refusal always says why
    if (clip) {
        if (clip->channels() < 1 || clip->channels() > 2 || clip->frequency() <= 0 || clip->samples() <= 0) std::abort();
        if (clip->pcm().size() != static_cast<std::size_t>(clip->samples()) * clip->channels()) std::abort();
    }
    return 0;
}
