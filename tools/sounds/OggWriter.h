// Writes interleaved float samples (-1..1) as an Ogg Vorbis file (libvorbisenc, quality-based VBR).
#pragma once

#include <string>
#include <vector>

bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int channels, int rate,
                    float quality, std::string& error);
