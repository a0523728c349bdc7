// Small synthesiser for the game's sounds: voices are added into a float track (mono or stereo) at a
// time in seconds; every voice starts and ends at silence, so nothing clicks.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kRate = 44100;

// Frequency of a MIDI note (69 = A4 = 440 Hz).
double Note(double midi);

struct Track {
    int channels = 1;
    std::vector<float> s;  // interleaved
    Track(int channels, double seconds);
    long frames() const { return static_cast<long>(s.size()) / channels; }
    // Adds a mono sample at frame i, panned (-1 left .. 1 right) when stereo; frames past the end wrap
    // around when `wrap`, else are dropped.
    void Add(long i, float v, float pan = 0, bool wrap = false);
};

// A soft mallet: sine with a quickly fading octave and twelfth, a short strike of noise.
void Mallet(Track& t, double at, double freq, double seconds, float amp, float pan = 0, bool wrap = false);
// A bell: two-operator FM whose brightness fades with the note.
void Bell(Track& t, double at, double freq, double seconds, float amp, float pan = 0, bool wrap = false);
// A warm pad: detuned triangles through a low-pass, slow attack and release.
void Pad(Track& t, double at, double freq, double seconds, float amp, float pan = 0, bool wrap = false);
// A round bass: sine with a little second harmonic.
void Bass(Track& t, double at, double freq, double seconds, float amp, bool wrap = false);
// A thump: sine falling from `from` to `to` Hz.
void Thump(Track& t, double at, double from, double to, double seconds, float amp, bool wrap = false);
// Filtered noise: `brightness` 0 (dark) .. 1 (bright), `attack` and decay in seconds.
void Noise(Track& t, double at, double seconds, double attack, float brightness, float amp, float pan = 0,
           bool wrap = false);

// A small room: a few combs and all-passes mixed in at `wet`; the tail wraps around when `wrap`.
void Room(Track& t, float wet, float size, bool wrap = false);
// Scales to the given peak (dBFS) and returns the gain used.
float NormalizePeak(Track& t, float peakDb);
float Peak(const Track& t);
float Rms(const Track& t);
