/*
 * Turns the bytes of an Ogg Vorbis or WAV file into a clip that holds either samples or compressed
 * bytes. LoadSound reads the file and passes it to Decode, which picks the reader by the header.
 * WAV data becomes samples at once; an Ogg file is checked and measured, and its bytes are kept. A
 * short Ogg clip also joins a queue, and DecodeNow expands it later, when pcm() asks for it or
 * DecodeOnePending reaches it. The queue, the decode counter and the release hook are shared by
 * all clips.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentCheck.h"
#include "engine/audio/AudioSystem.h"
#include "engine/reflect/TypeRegistry.h"

#define STB_VORBIS_HEADER_ONLY  // the implementation is in libstb
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tf {

TF_REGISTER_TYPE(AudioClip, "AudioClip");

namespace {

// A function-local static is set up on first use, so the hook can be set or asked for whatever
// order the program's statics start in.
AudioClip::ReleaseFn& ReleaseHook() {
    static AudioClip::ReleaseFn fn = nullptr;
    return fn;
}

// Little-endian, put together byte by byte, so neither the alignment of p nor the host's byte
// order matters: 44 AC 00 00 gives 44100. The top byte is widened to unsigned before its shift,
// because as an int a value of 0x80 or more would reach the sign bit.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// RIFF/WAVE with a PCM "fmt " chunk of 8 or 16 bits, one or two channels.
bool DecodeWav(const std::uint8_t* data, std::size_t size, std::vector<std::int16_t>& out, int& channels,
               int& frequency, std::string& error) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    int bits = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    // A chunk header takes 8 bytes; fewer than that at the end of the file end the walk.
    while (at + 8 <= size) {
        const std::uint8_t* chunk = data + at;
        const std::size_t length = U32(chunk + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body at or below size, so this subtraction cannot wrap, and the
        // length is checked before anything is added to it.
        if (length > size - body) {
            error = "a WAV chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below reach up to byte 15 of the chunk.
            if (length < 16) {
                error = "the WAV format chunk is too short";
                return false;
            }
            const int format = U16(data + body);
            channels = U16(data + body + 2);
            frequency = static_cast<int>(U32(data + body + 4));
            bits = U16(data + body + 14);
            // Past this check bytesPerFrame is at least 1, so the division in the data branch
            // cannot be by zero.
            if (format != 1 || (bits != 8 && bits != 16) || channels < 1 || channels > 2 || frequency <= 0 ||
                frequency > 384000) {
                error = "only 8 or 16-bit PCM WAV with one or two channels is read";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "the WAV data comes before its format";
                return false;
            }
            const std::size_t bytesPerFrame = static_cast<std::size_t>(channels) * (bits / 8);
            // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, 4 bytes a
            // frame, give 2 frames and 4 samples.
            const std::size_t frames = length / bytesPerFrame;
            out.resize(frames * channels);
            const std::uint8_t* p = data + body;
            // 8-bit WAV samples are unsigned with silence at 128, so 128 becomes 0, 0 becomes
            // -32768 and 255 becomes 32512.
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = bits == 16 ? static_cast<std::int16_t>(U16(p + 2 * i))
                                    : static_cast<std::int16_t>((p[i] - 128) << 8);
            return true;
        }
        // A 5-byte chunk moves on by 6. This can land one byte past the end of the file, which the
        // loop condition then catches.
        at = body + length + (length & 1);  // chunks are padded to an even size
    }
    error = haveFormat ? "the WAV file has no data" : "the WAV file has no format";
    return false;
}

// The stream's last page must be whole and say it ends the stream: a cut file would otherwise report a
// length from a page it cannot play to (and streamed music would stop or loop early).
bool OggEndsWhole(const std::uint8_t* data, std::size_t size, std::string& why) {
    std::size_t last = std::string::npos;
    // Searches backwards from the last place where a 27-byte page header fits, so the first hit is
    // the last page. The loop leaves through its breaks, since an unsigned position never drops
    // below 0.
    for (std::size_t at = size >= 27 ? size - 27 : 0;; --at) {
        if (std::memcmp(data + at, "OggS", 4) == 0) {
            last = at;
            break;
        }
        if (at == 0) break;
    }
    if (last == std::string::npos || last + 27 > size) {
        why = "the Ogg Vorbis file is cut (no last page)";
        return false;
    }
    // Byte 26 counts the segments, and the table after it holds their sizes. With two segments of
    // 255 and 10 the page takes 27 + 2 + 265 = 294 bytes, and the file must end exactly there, so
    // extra bytes behind the last page are refused as well.
    const std::size_t segments = data[last + 26];
    std::size_t body = 0;
    if (last + 27 + segments <= size)
        for (std::size_t i = 0; i < segments; ++i) body += data[last + 27 + i];
    if (last + 27 + segments > size || last + 27 + segments + body != size) {
        why = "the Ogg Vorbis file is cut (its last page is incomplete)";
        return false;
    }
    // Bit 0x04 of an Ogg page's flag byte marks the end of the stream.
    if (!(data[last + 5] & 0x04)) {
        why = "the Ogg Vorbis file is cut (its last page does not end the stream)";
        return false;
    }
    return true;
}

// The comment header's lengths are 32-bit numbers the decoder sizes its setup memory from without a
// check (a negative or huge one moves its allocations outside their buffer): each must fit in the
// packet that holds it. The packet is the stream's second, gathered from its pages' segments.
bool OggCommentsFit(const std::uint8_t* data, std::size_t size, std::string& why) {
    std::vector<std::uint8_t> packet;
    int packetIndex = 0;
    bool done = false;
    // Walks the pages from the start, each beginning where the one before ended, and stops once
    // the second packet is complete.
    for (std::size_t at = 0; !done && at + 27 <= size && std::memcmp(data + at, "OggS", 4) == 0;) {
        const std::size_t segments = data[at + 26];
        std::size_t body = at + 27 + segments;
        if (body > size) break;
        for (std::size_t i = 0; i < segments && !done; ++i) {
            const std::size_t lacing = data[at + 27 + i];
            if (body + lacing > size) break;
            if (packetIndex == 1) packet.insert(packet.end(), data + body, data + body + lacing);
            body += lacing;
            // A segment below 255 ends its packet; 255 means it goes on, possibly on the next
            // page, which is why the index and the packet live outside the page loop. A 600-byte
            // packet is 255, 255, 90. The index is compared before it is raised, so done is set
            // when packet 1 ends.
            if (lacing < 255 && packetIndex++ == 1) done = true;
        }
        at = body;
    }
    auto fail = [&] {
        why = "not a readable Ogg Vorbis file (its comment header is damaged)";
        return false;
    };
    if (!done || packet.size() < 7 || packet[0] != 3 || std::memcmp(packet.data() + 1, "vorbis", 6) != 0) return fail();
    std::size_t at = 7;
    // Moves the position on only when four bytes are there, so at stays within the packet and the
    // subtractions below cannot wrap.
    auto u32 = [&](std::uint64_t& v) {
        if (at + 4 > packet.size()) return false;
        v = std::uint64_t(packet[at]) | std::uint64_t(packet[at + 1]) << 8 | std::uint64_t(packet[at + 2]) << 16 |
            std::uint64_t(packet[at + 3]) << 24;
        at += 4;
        return true;
    };
    std::uint64_t vendor = 0, count = 0;
    if (!u32(vendor) || vendor > packet.size() - at) return fail();
    at += vendor;
    // Each comment takes at least the 4 bytes of its own length, so 20 bytes left allow at most 5.
    // This also bounds the loop before it starts.
    if (!u32(count) || count > (packet.size() - at) / 4) return fail();
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t len = 0;
        if (!u32(len) || len > packet.size() - at) return fail();
        at += len;
    }
    return true;
}

// The content check plays every streamed sound to its end (loading decodes only the short ones).
void CheckStreamPlays(tf::Asset& asset, std::vector<std::string>& problems) {
    auto* clip = dynamic_cast<AudioClip*>(&asset);
    if (!clip || clip->loadType() != AudioClipLoadType::Streaming) return;
    int err = 0;
    // The same memory limit as in Decode. The buffer must stay alive until the decoder is closed,
    // as the decoder works inside it.
    std::vector<char> working(AudioClip::kDecoderMemory);
    stb_vorbis_alloc alloc{working.data(), static_cast<int>(working.size())};
    stb_vorbis* v = stb_vorbis_open_memory(clip->encoded().data(), static_cast<int>(clip->encoded().size()), &err, &alloc);
    if (!v) {
        problems.push_back("does not decode (Ogg Vorbis error " + std::to_string(err) + ")");
        return;
    }
    // The decoder is told the room in shorts but returns frames per channel, so the sum below
    // compares directly with samples().
    std::vector<short> buffer(4096 * 2);
    long long frames = 0;
    for (int got; (got = stb_vorbis_get_samples_short_interleaved(v, clip->channels(), buffer.data(),
                                                                  static_cast<int>(buffer.size()))) > 0;)
        frames += got;
    stb_vorbis_close(v);
    // Up to 4096 missing frames are tolerated: a clip of 300000 frames passes if at least 295904
    // come out.
    if (frames + 4096 < clip->samples())
        problems.push_back("the stream ends after " + std::to_string(frames) + " of its " + std::to_string(clip->samples()) +
                           " frames");
}
// The constant exists only so that its initialiser registers the rule when the program starts.
[[maybe_unused]] const bool kStreamRule = (tf::AddContentRule(&CheckStreamPlays), true);

}  // namespace

AudioClip::~AudioClip() {
    if (backendBuffer != 0 && ReleaseHook()) ReleaseHook()(*this);
}

void AudioClip::SetReleaseHook(ReleaseFn fn) { ReleaseHook() = fn; }

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<std::int16_t> samples, int channels,
                                             int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(name);
    // Holding the channels to 1 or 2 keeps the division below sound, and the resize after it cuts
    // a partial frame: 7 stereo samples become 3 frames and 6 samples.
    clip->channels_ = channels < 1 ? 1 : channels > 2 ? 2 : channels;
    clip->frequency_ = frequency > 0 ? frequency : 44100;
    clip->frames_ = static_cast<int>(samples.size() / clip->channels_);
    samples.resize(static_cast<std::size_t>(clip->frames_) * clip->channels_);
    clip->pcm_ = std::move(samples);
    return clip;
}

namespace {
// Weak pointers, so waiting to be decoded does not keep a clip alive that nothing else uses.
std::vector<std::weak_ptr<AudioClip>>& Pending() {
    static std::vector<std::weak_ptr<AudioClip>> v;
    return v;
}
std::uint64_t gDecodes = 0;
}  // namespace

// Const because pcm() is; it works on the mutable members. Swapping the bytes out first empties
// encoded_, so decoded() is true from here on even if the open fails, and the compressed copy is
// freed on return.
void AudioClip::DecodeNow() const {
    std::vector<std::uint8_t> bytes;
    bytes.swap(encoded_);
    int vorbisError = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &vorbisError, nullptr);
    if (!v) return;  // read once already: it opened then
    // Makes room for the length Decode measured, then shrinks to what came out: 990 of 1000 stereo
    // frames leave 1980 samples. samples() and length() may therefore drop a little at the first
    // decode.
    pcm_.resize(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_));
    const int got = stb_vorbis_get_samples_short_interleaved(v, channels_, pcm_.data(), static_cast<int>(pcm_.size()));
    stb_vorbis_close(v);
    frames_ = std::max(0, got);
    pcm_.resize(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_));
    ++gDecodes;
}

// Takes the most recently queued clip first. Entries whose clip is gone, or was already decoded by
// a play, are dropped on the way without counting as this call's one decode.
bool AudioClip::DecodeOnePending() {
    auto& pending = Pending();
    while (!pending.empty()) {
        std::shared_ptr<AudioClip> clip = pending.back().lock();
        pending.pop_back();
        if (clip && !clip->decoded()) {
            clip->DecodeNow();
            return true;
        }
    }
    return false;
}

std::uint64_t AudioClip::decodeCount() { return gDecodes; }

std::shared_ptr<AudioClip> AudioClip::Decode(const std::uint8_t* data, std::size_t size, std::string& error) {
    // Twelve bytes cover what both header tests read, and the upper limit is there because the
    // decoder takes the size as an int.
    if (!data || size < 12 || size > static_cast<std::size_t>(INT32_MAX)) {
        error = "empty or too large to be a sound";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    if (std::memcmp(data, "OggS", 4) == 0) {
        // Both checks come before the decoder is opened, so it never sees a file that fails them.
        if (std::string why; !OggEndsWhole(data, size, why) || !OggCommentsFit(data, size, why)) {
            error = why;
            return nullptr;
        }
        int vorbisError = 0;
        // The decoder works in a buffer of its own size: its setup cannot ask for more than that (a
        // header lying about its codebooks is refused), and nothing it allocates outlives the call.
        std::vector<char> working(kDecoderMemory);
        stb_vorbis_alloc alloc{working.data(), static_cast<int>(working.size())};
        stb_vorbis* v = stb_vorbis_open_memory(data, static_cast<int>(size), &vorbisError, &alloc);
        if (!v) {
            error = "not a readable Ogg Vorbis file (error " + std::to_string(vorbisError) + ")";
            return nullptr;
        }
        // The info is a copy, so it can still be used after the decoder is closed.
        const stb_vorbis_info info = stb_vorbis_get_info(v);
        const unsigned frames = stb_vorbis_stream_length_in_samples(v);
        if (info.channels < 1 || info.channels > 2 || info.sample_rate == 0 || frames == 0) {
            stb_vorbis_close(v);
            error = "only mono or stereo Ogg Vorbis of known length is read";
            return nullptr;
        }
        // The length comes from the last page's granule position, which any file can lie about: it is
        // held to a budget before anything is sized from it (a decoded clip is then at most
        // kStreamAbove seconds at kMaxFrequency).
        if (info.sample_rate < kMinFrequency || info.sample_rate > kMaxFrequency) {
            stb_vorbis_close(v);
            error = "the Ogg Vorbis sample rate " + std::to_string(info.sample_rate) + " is outside " +
                    std::to_string(kMinFrequency) + " to " + std::to_string(kMaxFrequency) + " Hz";
            return nullptr;
        }
        // The limit counts frames, not time: 9600000 frames are 20 minutes at 8 kHz but 200
        // seconds at 48 kHz. It also keeps the cast to int below in range.
        if (frames > kMaxFrames) {
            stb_vorbis_close(v);
            error = "the Ogg Vorbis file says it lasts " + std::to_string(frames / info.sample_rate) +
                    " s; a sound may last at most " + std::to_string(kMaxFrames / kMinFrequency / 60) + " minutes";
            return nullptr;
        }
        clip->channels_ = info.channels;
        clip->frequency_ = static_cast<int>(info.sample_rate);
        clip->frames_ = static_cast<int>(frames);
        stb_vorbis_close(v);
        // length() needs the frequency and frames set just above. A clip of exactly kStreamAbove
        // seconds is still decoded whole.
        if (clip->length() > kStreamAbove) clip->loadType_ = AudioClipLoadType::Streaming;
        // A copy, because the caller's bytes may go away after the call, as LoadSound's do.
        clip->encoded_.assign(data, data + size);
        if (clip->loadType_ == AudioClipLoadType::DecompressOnLoad) Pending().push_back(clip);
        return clip;
    }
    int channels = 1, frequency = 44100;
    if (!DecodeWav(data, size, clip->pcm_, channels, frequency, error)) return nullptr;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->frames_ = static_cast<int>(clip->pcm_.size() / channels);
    // A data chunk that is empty or shorter than one frame passes DecodeWav and is refused here.
    if (clip->frames_ == 0) {
        error = "the WAV file holds no sound";
        return nullptr;
    }
    return clip;
}

// The new file is read and decoded completely before this clip is touched, so on failure the old
// sound stays as it was. The object itself is kept, and so pointers to it remain valid.
bool AudioClip::ReadAgain(const std::string& file, std::string& error) {
    std::string bytes;
    if (!AssetDatabase::ReadContentFile(file, bytes, error)) return false;
    std::string why;
    std::shared_ptr<AudioClip> fresh = Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), why);
    if (!fresh) {
        error = file + ": " + why;
        return false;
    }
    // The hook must run while backendBuffer still holds the old buffer's number; the 0 then marks
    // the new sound as not uploaded. Decode queued the temporary clip, not this one, so unless
    // this clip is still waiting in the queue itself, its first pcm() decodes the new bytes.
    auto replace = [&] {
        if (backendBuffer != 0 && ReleaseHook()) ReleaseHook()(*this);
        backendBuffer = 0;
        pcm_ = std::move(fresh->pcm_);
        encoded_ = std::move(fresh->encoded_);
        channels_ = fresh->channels_;
        frequency_ = fresh->frequency_;
        frames_ = fresh->frames_;
        loadType_ = fresh->loadType_;
    };
    // The audio system stops the voices playing this clip around the swap, so the samples are not
    // replaced under them.
    if (AudioSystem* audio = AudioSystem::Instance()) audio->ReplaceClip(*this, replace);
    else replace();
    return true;
}

namespace {
// .ogg and .wav files below the content root are AudioClip assets.
std::shared_ptr<Asset> LoadSound(const std::string& file, std::string& error) {
    std::string bytes;
    if (!AssetDatabase::ReadContentFile(file, bytes, error)) return nullptr;
    std::string why;
    auto clip = AudioClip::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), why);
    // ReadContentFile fills in its own error; a reason from Decode does not know the file, so its
    // name is put in front.
    if (!clip) error = file + ": " + why;
    return clip;
}
// Both extensions share one loader, because Decode goes by the header: Ogg data in a file named
// .wav still loads.
[[maybe_unused]] const bool kOggLoader = (AssetDatabase::RegisterFileLoader(".ogg", &LoadSound), true);
[[maybe_unused]] const bool kWavLoader = (AssetDatabase::RegisterFileLoader(".wav", &LoadSound), true);
}  // namespace

}  // namespace tf
