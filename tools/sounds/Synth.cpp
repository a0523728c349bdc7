/*
 * Builds sounds by adding voices sample by sample into a Track. Each voice turns its start time
 * into a frame index, computes a waveform times an envelope, and hands the result to Track::Add,
 * which mixes, pans and wraps it. Room works on whatever is already in the track, so it belongs
 * after the voices, and NormalizePeak belongs last because it scales the finished mix. The noise
 * state is shared by the voices and not reseeded between them, so adding or reordering a noisy
 * voice changes the noise in later ones.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTau = 6.283185307179586;

// Xorshift state. It must not be zero, since shifting and xoring zero yields zero again; the fixed
// start value makes the noise repeat from run to run.
std::uint32_t g_noise = 0x2545F491u;
float White() {
    g_noise ^= g_noise << 13;
    g_noise ^= g_noise >> 17;
    g_noise ^= g_noise << 5;
    // Dividing by 2^31 maps the 32-bit state to 0..2, and subtracting 1 centres it on zero.
    return static_cast<float>(g_noise) / 2147483648.f - 1.f;
}

// Attack then exponential decay, with a short fade at the end so the note stops at zero.
double Envelope(double x, double seconds, double attack, double decay) {
    if (x < 0 || x >= seconds) return 0;
    // Both branches give 1 at x == attack, so there is no jump. The decay is a time constant:
    // after `decay` seconds the level is down to about 0.37.
    double e = x < attack ? x / attack : std::exp(-(x - attack) / decay);
    // The fade takes 20 ms, or a fifth of notes shorter than 0.1 s: a 0.05 s note fades over its
    // last 10 ms.
    const double tail = std::min(0.02, seconds * 0.2);
    if (x > seconds - tail) e *= (seconds - x) / tail;
    return e;
}
}  // namespace

double Note(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// The length is cut to whole frames before multiplying by the channel count, so a stereo track
// keeps complete left/right pairs.
Track::Track(int ch, double seconds) : channels(ch), s(static_cast<std::size_t>(seconds * kRate) * ch, 0.f) {}

void Track::Add(long i, float v, float pan, bool wrap) {
    const long n = frames();
    if (i < 0) return;
    if (i >= n) {
        if (!wrap) return;
        i %= n;
    }
    if (channels == 1) {
        s[i] += v;
        return;
    }
    // Maps pan -1..1 to 0..90 degrees, so cosine and sine keep the summed power constant. The
    // factor 1.4142 brings a centred sound to gain 1 on both sides; hard left gives 1.4142 and 0.
    const float angle = (pan + 1) * 0.25f * static_cast<float>(3.14159265);
    s[i * 2] += v * std::cos(angle) * 1.4142f;
    s[i * 2 + 1] += v * std::sin(angle) * 1.4142f;
}

void Mallet(Track& t, double at, double freq, double seconds, float amp, float pan, bool wrap) {
    const long start = static_cast<long>(at * kRate);
    const long n = static_cast<long>(seconds * kRate);
    for (long i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / kRate;
        const double body = std::sin(kTau * freq * x) * Envelope(x, seconds, 0.004, seconds * 0.28);
        const double octave = 0.35 * std::sin(kTau * freq * 2.0 * x) * Envelope(x, seconds, 0.002, 0.06);
        const double twelfth = 0.12 * std::sin(kTau * freq * 3.0 * x) * Envelope(x, seconds, 0.002, 0.03);
        // The noise lasts 6 ms and fades linearly to nothing. White() is called only in that span,
        // so a longer note draws no extra random numbers.
        const double strike = x < 0.006 ? 0.08 * White() * (1 - x / 0.006) : 0.0;
        t.Add(start + i, amp * static_cast<float>(body + octave + twelfth + strike), pan, wrap);
    }
}

void Bell(Track& t, double at, double freq, double seconds, float amp, float pan, bool wrap) {
    const long start = static_cast<long>(at * kRate);
    const long n = static_cast<long>(seconds * kRate);
    for (long i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / kRate;
        // The modulation depth falls faster than the loudness (0.18 against 0.3 of the length), so
        // the tail nears a plain sine. The 3.5 ratio below puts the overtones off the harmonic
        // series.
        const double index = 1.6 * std::exp(-x / (seconds * 0.18));
        const double mod = index * std::sin(kTau * freq * 3.5 * x);
        const double v = std::sin(kTau * freq * x + mod) * Envelope(x, seconds, 0.003, seconds * 0.3);
        t.Add(start + i, amp * static_cast<float>(v), pan, wrap);
    }
}

void Pad(Track& t, double at, double freq, double seconds, float amp, float pan, bool wrap) {
    const long start = static_cast<long>(at * kRate);
    const long n = static_cast<long>(seconds * kRate);
    double lp = 0;
    // The two ramps take at most 0.3 and 0.4 of the note, so they cannot overlap and the pad
    // reaches full level.
    const double attack = std::min(0.25, seconds * 0.3), release = std::min(0.4, seconds * 0.4);
    for (long i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / kRate;
        // Phase is in cycles, not radians: the distance to the nearest whole number, 0..0.5, is
        // stretched to -1..1.
        auto tri = [](double phase) { return 4 * std::fabs(phase - std::floor(phase + 0.5)) - 1; };
        double v = 0.5 * tri(freq * 0.997 * x) + 0.5 * tri(freq * 1.003 * x + 0.3);
        lp += 0.08 * (v - lp);
        double e = 1;
        if (x < attack) e = x / attack;
        if (x > seconds - release) e *= std::max(0.0, (seconds - x) / release);
        t.Add(start + i, amp * static_cast<float>(lp * e), pan, wrap);
    }
}

void Bass(Track& t, double at, double freq, double seconds, float amp, bool wrap) {
    const long start = static_cast<long>(at * kRate);
    const long n = static_cast<long>(seconds * kRate);
    for (long i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / kRate;
        const double v = std::sin(kTau * freq * x) + 0.18 * std::sin(kTau * freq * 2 * x);
        t.Add(start + i, amp * static_cast<float>(v * Envelope(x, seconds, 0.01, seconds * 0.7)), 0, wrap);
    }
}

void Thump(Track& t, double at, double from, double to, double seconds, float amp, bool wrap) {
    const long start = static_cast<long>(at * kRate);
    const long n = static_cast<long>(seconds * kRate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / kRate;
        const double f = to + (from - to) * std::exp(-x / (seconds * 0.18));
        // The pitch changes every sample, so phase is summed step by step; sin(f * x) would bend
        // the pitch wrongly.
        phase += kTau * f / kRate;
        t.Add(start + i, amp * static_cast<float>(std::sin(phase) * Envelope(x, seconds, 0.002, seconds * 0.3)), 0,
              wrap);
    }
}

void Noise(Track& t, double at, double seconds, double attack, float brightness, float amp, float pan, bool wrap) {
    const long start = static_cast<long>(at * kRate);
    const long n = static_cast<long>(seconds * kRate);
    double lp = 0, prev = 0;
    // Smoothing factor from 0.05 (heavy low-pass) to 0.95 (almost unfiltered) for brightness 0..1.
    const double k = 0.05 + 0.9 * brightness;
    for (long i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / kRate;
        lp += k * (White() - lp);
        const double v = brightness > 0.6 ? lp - prev : lp;  // bright noise loses its lows
        prev = lp;
        t.Add(start + i, amp * static_cast<float>(v * Envelope(x, seconds, attack, seconds * 0.3)), pan, wrap);
    }
}

// Per channel, four parallel combs are fed the dry signal and averaged, two all-pass stages in
// series smear the echoes, and the result is added to the dry signal at `wet`.
void Room(Track& t, float wet, float size, bool wrap) {
    const int combs[4] = {1557, 1617, 1491, 1422};
    const int passes[2] = {225, 556};
    const long n = t.frames();
    for (int c = 0; c < t.channels; ++c) {
        std::vector<float> dry(n), out(n, 0.f);
        for (long i = 0; i < n; ++i) dry[i] = t.s[i * t.channels + c];
        const long rounds = wrap ? 2 : 1;  // a loop feeds its own end into its start
        for (int k = 0; k < 4; ++k) {
            // Each channel's combs are 23 samples longer than the last one's, so left and right
            // differ. `size` must leave d at 1 or more, as it is used as a modulus.
            const int d = static_cast<int>(combs[k] * size) + c * 23;
            std::vector<float> line(d, 0.f);
            int p = 0;
            float damp = 0;
            for (long r = 0; r < rounds; ++r)
                for (long i = 0; i < n; ++i) {
                    const float y = line[p];
                    // Low-passing the feedback makes high notes die first; the 0.78 gain below
                    // keeps the echo shrinking.
                    damp += 0.3f * (y - damp);
                    line[p] = dry[i] + damp * 0.78f;
                    p = (p + 1) % d;
                    // With two rounds, the first only fills the delay line with the loop's tail,
                    // and the second is the one heard.
                    if (r == rounds - 1) out[i] += y * 0.25f;
                }
        }
        for (int k = 0; k < 2; ++k) {
            const int d = passes[k];
            std::vector<float> line(d, 0.f);
            int p = 0;
            for (long i = 0; i < n; ++i) {
                const float b = line[p];
                const float y = -out[i] + b;
                line[p] = out[i] + b * 0.5f;
                p = (p + 1) % d;
                out[i] = y;
            }
        }
        for (long i = 0; i < n; ++i) t.s[i * t.channels + c] = dry[i] + wet * out[i];
    }
}

float Peak(const Track& t) {
    float p = 0;
    for (float v : t.s) p = std::max(p, std::fabs(v));
    return p;
}

float Rms(const Track& t) {
    double sum = 0;
    for (float v : t.s) sum += static_cast<double>(v) * v;
    return t.s.empty() ? 0.f : static_cast<float>(std::sqrt(sum / t.s.size()));
}

float NormalizePeak(Track& t, float peakDb) {
    const float peak = Peak(t);
    // A silent or empty track is left alone, which avoids dividing by zero.
    if (peak <= 0) return 1;
    // Decibels to amplitude: -20 dB is 0.1, so a track peaking at 0.5 gets gain 0.2.
    const float gain = std::pow(10.f, peakDb / 20.f) / peak;
    for (float& v : t.s) v *= gain;
    return gain;
}
