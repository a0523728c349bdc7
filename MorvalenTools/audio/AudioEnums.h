// The audio manager's enumerations. SFX and Music name sounds: a value's name is the ID of the
// AudioData it plays (AudioManager::Play(SFX::Laser) plays the AudioData whose ID is "Laser").
// An enumeration joins them by giving an AudioEnumName overload in this namespace.
#pragma once

#include <string_view>

namespace MorvalenTools::AudioManager {

enum class Channels : int { SFX = 0, Music = 1 };
enum class SFX : int { Laser = 0, PowerUp = 1 };
enum class Music : int { Music_1 = 0, Music_2 = 1 };

// The value's name; empty for a value the enumeration does not declare.
std::string_view AudioEnumName(SFX value);
std::string_view AudioEnumName(Music value);
// "SFX" or "Music" (the audio log's channel column).
std::string_view ChannelName(Channels channel);

}  // namespace MorvalenTools::AudioManager
