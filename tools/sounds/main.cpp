// sounds: synthesises the game's sounds and music and writes them as Ogg Vorbis into the given folder.
// Musical and soft: joins climb a major pentatonic scale, the forge is a bright chord, hits are thumps
// with a click, the music is a light loop at 100 BPM in C whose reverb tail wraps into its start.
//   make_sounds _Game/Audio   # prints each file's length, peak and loudness
//   tools/sounds/regenerate [OUT]   # the entry point (tools/README.md): builds this and writes OUT/_Game/Audio
#include "OggWriter.h"
#include "Synth.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// One sound to render: `make` fills a fresh track of `seconds`, and whatever rings past that end
// is dropped. `name` is a borrowed pointer and must outlive the entry.
struct Sound {
    const char* name;
    double seconds;
    float peakDb;
    std::function<void(Track&)> make;
};

// 0.6 s a beat, so a bar of four lasts 2.4 s and an eighth 0.3 s.
constexpr double kBeat = 60.0 / 100.0;
// The join scale: C major pentatonic from C5 up two octaves' worth of steps.
const int kJoinNotes[] = {72, 74, 76, 79, 81, 84, 86, 88};

void FadeOut(Track& t, double seconds) {
    const long n = t.frames(), fade = static_cast<long>(seconds * kRate);
    // Walks back from the last frame, which gets gain 0, up to almost 1 at the start of the fade.
    // The second condition covers a fade longer than the track.
    for (long i = 0; i < fade && i < n; ++i)
        for (int c = 0; c < t.channels; ++c) t.s[(n - 1 - i) * t.channels + c] *= static_cast<float>(i) / fade;
}

// `step` indexes kJoinNotes unchecked, so it must be 0 to 7.
void Join(Track& t, int step) {
    const double f = Note(kJoinNotes[step]);
    Mallet(t, 0, f, 0.7, 0.8f);
    Bell(t, 0.015, f * 2, 0.45, 0.12f);
    Noise(t, 0, 0.25, 0.01, 0.9f, 0.05f);  // a breath of sparkle
    Room(t, 0.18f, 0.8f);
}

void Forge(Track& t) {
    const int chord[] = {60, 64, 67, 72, 76, 79};
    // Starts the notes 25 ms apart, so the chord is strummed and complete after 0.125 s.
    for (int i = 0; i < 6; ++i) Mallet(t, 0.025 * i, Note(chord[i]), 1.2, 0.32f);
    // Doubles the upper three notes an octave higher: 84, 88 and 91.
    for (int i = 0; i < 3; ++i) Bell(t, 0.12 + 0.06 * i, Note(chord[3 + i] + 12), 1.0, 0.1f);
    Pad(t, 0, Note(48), 1.3, 0.3f);
    Noise(t, 0, 0.9, 0.15, 0.85f, 0.05f);
    Room(t, 0.25f, 1.0f);
}

void Hit(Track& t) {
    // There is no Room call here, so the blow stays dry and short.
    Thump(t, 0, 160, 52, 0.26, 0.9f);
    Noise(t, 0, 0.012, 0.0005, 0.95f, 0.7f);   // the click
    Noise(t, 0.002, 0.07, 0.002, 0.35f, 0.35f);  // the body of the blow
}

void EnemyDefeated(Track& t) {
    Noise(t, 0, 0.4, 0.03, 0.45f, 0.35f);
    Thump(t, 0, 120, 60, 0.2, 0.4f);
    Bell(t, 0.06, Note(81), 0.5, 0.3f);
    Bell(t, 0.16, Note(88), 0.6, 0.3f);
    Room(t, 0.2f, 0.9f);
}

void Victory(Track& t) {
    const int run[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) Mallet(t, 0.11 * i, Note(run[i]), 0.5, 0.45f);
    // Starts at 0.33 s, one more 0.11 s step after the run, so the chord lands in rhythm.
    for (int n : {84, 88, 91}) Mallet(t, 0.33, Note(n), 1.05, 0.3f);
    for (int n : {84, 91}) Bell(t, 0.36, Note(n + 12), 0.9, 0.07f);
    Pad(t, 0.3, Note(48), 1.1, 0.35f);
    Room(t, 0.25f, 1.0f);
}

void Defeat(Track& t) {
    // G, E flat, C: a falling C minor chord. The pads below hold C and E flat to keep the minor
    // colour.
    const int fall[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i) Mallet(t, 0.2 * i, Note(fall[i]), 0.8, 0.5f);
    Pad(t, 0.35, Note(48), 1.05, 0.3f);
    Pad(t, 0.35, Note(51), 1.05, 0.2f);
    Room(t, 0.25f, 1.0f);
}

void Click(Track& t) {
    Mallet(t, 0, 1900, 0.05, 0.6f);
    Noise(t, 0, 0.006, 0.0005, 0.95f, 0.4f);
}

void TileMove(Track& t) {
    Mallet(t, 0, 520, 0.08, 0.6f);
    Noise(t, 0, 0.02, 0.001, 0.5f, 0.25f);
}

// The tune: eight bars of C, Am, F, G twice; melody in eighths ("-" rests), bass, pad, soft drums.
void Music(Track& t) {
    // One string per bar, with eight tokens of one eighth each: a MIDI number or "-". The parser
    // expects only digits, dashes and spaces.
    const char* melody[8] = {"76 - 79 81 79 - 76 -", "72 - 74 76 74 - 72 69", "69 - 72 74 72 - 69 -",
                             "67 - 69 72 74 - - -",  "76 - 79 81 84 - 81 79", "76 - 79 76 74 - 72 -",
                             "74 - 76 79 81 - 79 76", "74 - 72 74 67 - - -"};
    const int roots[4] = {48, 45, 41, 43};
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 8; ++bar) {
        const double at = bar * 4 * kBeat;
        const int c = bar % 4;
        // melody
        int slot = 0;
        for (const char* p = melody[bar]; *p && slot < 8;) {
            while (*p == ' ') ++p;
            if (*p == '-') {
                ++p;
                // A rest still uses up its slot, which keeps later notes on the beat.
                ++slot;
                continue;
            }
            int note = 0;
            while (*p >= '0' && *p <= '9') note = note * 10 + (*p++ - '0');
            // Notes last 0.55 s but start 0.3 s apart, so neighbours overlap. Wrapping carries the
            // last bar's ringing into the first.
            Mallet(t, at + slot * kBeat / 2, Note(note), 0.55, 0.2f, 0.25f, true);
            if (slot == 0) Bell(t, at, Note(note + 12), 0.5, 0.035f, -0.3f, true);
            ++slot;
        }
        // bass: root, root, fifth, root
        const int bass[4] = {roots[c], roots[c], roots[c] + 7, roots[c]};
        for (int b = 0; b < 4; ++b) Bass(t, at + b * kBeat, Note(bass[b]), kBeat * 0.9, 0.26f, true);
        // pad
        for (int i = 0; i < 3; ++i) Pad(t, at, Note(chords[c][i]), 4 * kBeat, 0.06f, -0.5f + 0.5f * i, true);
        // drums
        for (int b = 0; b < 4; ++b) {
            // Thumps fall on the first and third beats, noise hits on the second and fourth.
            if (b % 2 == 0) Thump(t, at + b * kBeat, 110, 45, 0.25, 0.38f, true);
            else Noise(t, at + b * kBeat, 0.14, 0.002, 0.55f, 0.1f, 0.1f, true);
        }
        // Ticks on every eighth, louder on the off-beats (odd e).
        for (int e = 0; e < 8; ++e)
            Noise(t, at + e * kBeat / 2, 0.05, 0.001, 0.95f, e % 2 ? 0.05f : 0.03f, 0.35f, true);
    }
    // Runs once over the whole mix, after the last bar, so the reverb sees the notes that already
    // wrapped into the start.
    Room(t, 0.22f, 1.0f, true);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string out = argv[1];
    std::vector<Sound> sounds;
    // The names are filled in below by index, so the joins must stay the first eight entries.
    for (int i = 0; i < 8; ++i)
        sounds.push_back({nullptr, 0.9, -5.f, [i](Track& t) { Join(t, i); }});
    // Owns the text that Sound::name points to. The array is not resized, so the c_str() pointers
    // stay valid.
    static std::string joinNames[8];
    for (int i = 0; i < 8; ++i) {
        joinNames[i] = "Join" + std::to_string(i + 1);
        sounds[i].name = joinNames[i].c_str();
    }
    sounds.push_back({"Forge", 1.45, -4.f, Forge});
    sounds.push_back({"Hit", 0.35, -4.f, Hit});
    sounds.push_back({"EnemyDefeated", 0.85, -5.f, EnemyDefeated});
    sounds.push_back({"Victory", 1.45, -4.f, Victory});
    sounds.push_back({"Defeat", 1.45, -5.f, Defeat});
    sounds.push_back({"Click", 0.08, -14.f, Click});
    sounds.push_back({"TileMove", 0.1, -15.f, TileMove});

    int failures = 0;
    // A failed file is counted and reported but does not stop the others; the count decides the
    // exit code.
    auto write = [&](const char* name, Track& t, float quality) {
        std::string error;
        const std::string path = out + "/" + name + ".ogg";
        if (!WriteOggVorbis(path, t.s, t.channels, kRate, quality, error)) {
            std::fprintf(stderr, "sounds: %s: %s\n", name, error.c_str());
            ++failures;
            return;
        }
        std::printf("%-14s %5.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", name, static_cast<double>(t.frames()) / kRate,
                    20 * std::log10(Peak(t)), 20 * std::log10(Rms(t)));
    };
    for (Sound& s : sounds) {
        Track t(1, s.seconds);
        s.make(t);
        // Fading comes before normalising, so the peak is measured on the samples that get
        // written.
        FadeOut(t, 0.03);
        NormalizePeak(t, s.peakDb);
        write(s.name, t, 0.5f);
    }
    // 32 beats are exactly the eight bars, 19.2 s, which the wrapping depends on. There is no
    // FadeOut here, as it would leave a dip at the loop point.
    Track music(2, 32 * kBeat);
    Music(music);
    NormalizePeak(music, -3.f);
    write("Music", music, 0.3f);
    return failures ? 1 : 0;
}
