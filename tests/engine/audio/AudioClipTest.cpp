// Reading sounds: WAV and Ogg Vorbis files, through the asset database.
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tf::test {
namespace {

// Appends the low byte first, as WAV files need. Negative values go out in two's complement: -1000
// is 0xFC18 and becomes the bytes 18 FC.
void Put16(std::string& s, int v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
// Low half first, so the four bytes are little-endian too: 22050 is 0x5622 and becomes 22 56 00
// 00.
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, static_cast<int>(v & 0xffff));
    Put16(s, static_cast<int>(v >> 16));
}

// A RIFF/WAVE file: format chunk (PCM `format`), then `data` as the data chunk.
std::string Wav(int channels, int bits, const std::string& data, int format = 1, int rate = 22050) {
    // The format fields are built apart from the body so that their size, 16 bytes, can be written
    // ahead of them.
    std::string fmt;
    Put16(fmt, format);
    Put16(fmt, channels);
    Put32(fmt, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame over all channels: 16-bit mono at 22050 Hz gives
    // 44100 and 2.
    Put32(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(fmt, channels * bits / 8);
    Put16(fmt, bits);
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt;
    body += "LIST";  // an unknown chunk of odd size is skipped with its padding
    Put32(body, 3);
    body += "abc";
    // The pad byte is not counted in the chunk size of 3. It brings the data chunk to the even
    // offset 48 in the finished file; without it a reader that skips padding would land one byte
    // too far.
    body += '\0';
    body += "data";
    // No padding follows the data, so callers pass an even number of bytes.
    Put32(body, static_cast<std::uint32_t>(data.size()));
    body += data;
    std::string file = "RIFF";
    // The RIFF size leaves out the eight bytes of the mark and the size itself. With 8 bytes of
    // data the body is 56 bytes and the file 64.
    Put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

// Passes the length along with the pointer, so zero bytes inside the string do not end the input.
// On refusal the clip is null and the reason is in error.
std::shared_ptr<AudioClip> Decode(const std::string& bytes, std::string& error) {
    return AudioClip::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error);
}

TEST(AudioClipTest, WavFilesAreDecodedToSixteenBitSamples) {
    std::string mono16;
    for (int v : {0, 1000, -1000, 32767}) Put16(mono16, v);
    std::string error;
    auto clip = Decode(Wav(1, 16, mono16), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_EQ(clip->pcm(), (std::vector<std::int16_t>{0, 1000, -1000, 32767}));
    EXPECT_EQ(clip->loadType(), AudioClipLoadType::DecompressOnLoad);

    // 8-bit samples are unsigned around 128.
    clip = Decode(Wav(2, 8, std::string("\x80\xff\x00\x80", 4)), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    // Samples are counted per channel: four 8-bit values in stereo make two.
    EXPECT_EQ(clip->samples(), 2);
    // Each byte has 128 taken off and is scaled by 256: 0x80 becomes 0, 0xff becomes 32512 and
    // 0x00 becomes -32768.
    EXPECT_EQ(clip->pcm(), (std::vector<std::int16_t>{0, 127 << 8, -128 << 8, 0}));
}

TEST(AudioClipTest, BrokenFilesAreRefusedWithTheReason) {
    std::string frames(8, '\0');
    std::string truncated = Wav(1, 16, frames);
    // Cuts four bytes of sound while the data chunk still claims eight, so the chunk reaches past
    // the end of the file.
    truncated.resize(truncated.size() - 4);
    std::string noData = Wav(1, 16, "");
    // One whole Ogg page that ends the stream (flag 4) and holds ten bytes that are no Vorbis header.
    std::string oggPage = std::string("OggS\0\x04", 6) + std::string(20, '\0') + std::string("\x01\x0a", 2) +
                          std::string(10, 'v');
    // Byte 5 of an Ogg page holds its flags. Clearing it removes the end-of-stream mark and leaves
    // the rest of the page as it was.
    std::string oggNoEnd = oggPage;
    oggNoEnd[5] = '\0';
    // The sizes agree with each other: 20 bytes follow the RIFF size, and the format chunk really
    // has the 8 bytes it claims. The one thing wrong is that a PCM format needs 16.
    std::string shortFormat = std::string("RIFF\x14\0\0\0WAVEfmt \x08\0\0\0", 20) + std::string(8, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"not a sound", std::string(64, 'x'), "not a WAV file"},
        {"float samples", Wav(1, 32, frames, 3), "only 8 or 16-bit PCM"},
        {"five channels", Wav(5, 16, std::string(20, '\0')), "only 8 or 16-bit PCM"},
        {"a chunk past the end", truncated, "runs past the end"},
        {"no samples", noData, "holds no sound"},
        {"an Ogg page that is no Vorbis", oggPage, "not a readable Ogg Vorbis"},
        {"an Ogg file cut inside its last page", "OggS" + std::string(60, '\0'), "the Ogg Vorbis file is cut"},
        {"an Ogg file whose last page does not end it", oggNoEnd, "does not end the stream"},
        {"a format chunk too short", shortFormat, "the WAV format chunk is too short"},
        {"too short", "RIFF", "empty or too large"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, error)) << c.what;
        // The reason need only occur somewhere in the message, so the wording around it may
        // change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// The decoder sizes its setup memory from the comment header's lengths unchecked: a length the packet
// cannot hold (negative as an int, or a count that overflows) is refused before the decoder sees it.
TEST(AudioClipTest, AnOggCommentLengthBeyondItsPacketIsRefused) {
    std::ifstream in(SourceContentDir() + "/Audio/Click.ogg", std::ios::binary);
    const std::string ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    // The untouched file has to decode first; otherwise the refusals below would not show that the
    // changed length caused them.
    ASSERT_TRUE(Decode(ogg, error)) << error;
    // The comment header starts with the type byte 3 and "vorbis", seven bytes in all. The vendor
    // length follows at offset 7, then the vendor text from offset 11, then the comment count.
    const std::size_t comments = ogg.find(std::string("\x03vorbis", 7));
    ASSERT_NE(comments, std::string::npos);
    // Overwrites four bytes in place, low byte first, so the file keeps its size and everything
    // after them its position.
    auto put = [](std::string& s, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
    };
    // Reads the low two bytes of the vendor length, which is enough for a vendor text shorter than
    // 65536 bytes.
    const std::uint32_t vendor = std::uint8_t(ogg[comments + 7]) | std::uint8_t(ogg[comments + 8]) << 8;
    // As a signed 32-bit number 0xFFFFFFF0 is -16. A count of 0x20000000 times 8 bytes per pointer
    // is 2^32, which wraps to 0 in 32 bits.
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    } cases[] = {
        {"a vendor length that is negative as an int", comments + 7, 0xFFFFFFF0u},
        {"a vendor length past the packet", comments + 7, 0x7FFFFFFFu},
        {"a comment count whose pointers overflow", comments + 11 + vendor, 0x20000000u},
    };
    for (const Case& c : cases) {
        std::string bad = ogg;
        put(bad, c.at, c.value);
        EXPECT_FALSE(Decode(bad, error)) << c.what;
        EXPECT_NE(error.find("comment header is damaged"), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AudioClipTest, TheGamesOggClipsLoadAsAssetsAndMusicIsStreamed) {
    const std::string saved = Application::contentPath();
    Application::SetContentPath(SourceContentDir());
    // Content path and database are shared by the whole process. Emptying the database after the
    // switch keeps assets loaded under the former path from answering these loads; the end of the
    // test does the same before it puts the path back.
    AssetDatabase::Clear();
    auto join = AssetDatabase::Load<AudioClip>("Audio/Join1");
    ASSERT_TRUE(join);
    EXPECT_EQ(join->name(), "Join1");
    EXPECT_EQ(join->loadType(), AudioClipLoadType::DecompressOnLoad);
    EXPECT_GT(join->length(), 0.05f);
    EXPECT_LT(join->length(), 1.5f);
    // The pcm holds the values of all channels, so its size is samples per channel times channels.
    EXPECT_EQ(join->pcm().size(), static_cast<std::size_t>(join->samples() * join->channels()));

    auto music = AssetDatabase::Load<AudioClip>("Audio/Music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->loadType(), AudioClipLoadType::Streaming);
    // A streamed clip keeps no decoded samples in memory, yet its length is known.
    EXPECT_TRUE(music->pcm().empty());
    EXPECT_GT(music->length(), AudioClip::kStreamAbove);
    AssetDatabase::Clear();
    Application::SetContentPath(saved);
}

TEST(AudioClipTest, AWavFileBelowTheContentRootIsAnAsset) {
    const std::string saved = Application::contentPath();
    TempDir dir;
    std::filesystem::create_directories(dir.File("Audio"));
    std::string frames;
    // 2205 frames at 22050 Hz last 0.1 s, the length expected below. The values climb from 0 to
    // 1900 and start again every 20 frames.
    for (int i = 0; i < 2205; ++i) Put16(frames, (i % 20) * 100);
    WriteFile(dir.File("Audio/Beep.wav"), Wav(1, 16, frames));
    // Carries the RIFF and WAVE marks but no complete chunk after them.
    WriteFile(dir.File("Audio/Bad.wav"), "RIFF....WAVEjunk");
    Application::SetContentPath(dir.path());
    AssetDatabase::Clear();
    auto beep = AssetDatabase::Load<AudioClip>("Audio/Beep");
    ASSERT_TRUE(beep);
    EXPECT_FLOAT_EQ(beep->length(), 0.1f);
    LogCapture logs;
    EXPECT_FALSE(AssetDatabase::Load<AudioClip>("Audio/Bad"));
    // The load names no extension, but the error must name the actual file, and just once.
    EXPECT_EQ(logs.Count(LogLevel::Error, "Audio/Bad.wav"), 1);
    AssetDatabase::Clear();
    Application::SetContentPath(saved);
}

}  // namespace
}  // namespace tf::test
