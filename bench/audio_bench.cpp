// Sound costs on the main thread:
//   Start32/null      32 sounds started in one frame and the module's update, on the null device.
//   Start32/openal    the same on OpenAL Soft (a loopback device, so no sound card is needed): what the
//                     main thread pays when the mixing runs on the device's own thread.
//   Start32Mixed/openal  the same plus mixing the frame's 1/60 s of output on this thread.
// On OpenAL the streamed music (_Game/Audio/Music.ogg, when run from the source tree) loops meanwhile.
// Target <= 0.1 ms per frame. "allocs" counts heap allocations per frame once warm (should be 0).
#include "bench/BenchTarget.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"

#include <filesystem>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> g_allocations{0};
}

// Counting replacements of the global allocator (GCC mistakes the pairs below for mismatched ones).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace tf;

constexpr int kSounds = 32;
constexpr int kRate = 48000;

std::shared_ptr<AudioClip> Tone(int i) {
    std::vector<std::int16_t> s(44100 / 5);
    for (std::size_t k = 0; k < s.size(); ++k)
        s[k] = static_cast<std::int16_t>(8000 * std::sin(6.2831853 * (300 + 20 * i) * static_cast<double>(k) / 44100));
    return AudioClip::Create("Tone", std::move(s), 1, 44100);
}

void Start32(benchmark::State& state, bool openal, bool mix) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    AudioSystem& audio = *AudioSystem::Instance();
    OpenALDevice* al = nullptr;
    if (openal) {
        std::string why;
        auto device = OpenALDevice::OpenLoopback(kRate, why);
        if (!device) {
            state.SkipWithError(why.c_str());
            return;
        }
        al = device.get();
        audio.SetDevice(std::move(device));
        if (std::filesystem::exists("_Game/Audio/Music.ogg")) {
            Application::SetContentPath("_Game");
            auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
            music->SetPlayOnAwake(false);
            music->SetClip(AssetDatabase::Load<AudioClip>("Audio/Music"));
            music->SetLoop(true);
            music->Play();
        }
    }
    std::vector<AudioSource*> sources;
    for (int i = 0; i < kSounds; ++i) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(Tone(i));
        s->SetSpatialBlend(i % 2 ? 1.f : 0.f);
        sources.push_back(s);
    }
    std::vector<std::int16_t> out(static_cast<std::size_t>(kRate / 60) * 2);
    auto frame = [&] {
        for (AudioSource* s : sources) s->Play();
        audio.Update(1.f / 60);
        if (mix) al->Render(out.data(), kRate / 60);
    };
    for (int i = 0; i < 60; ++i) frame();  // every clip uploaded, every list at its size
    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs"] = frames ? static_cast<double>(g_allocations.load() - before) / frames : 0.0;
    state.counters["playing"] = audio.playingCount();
}

void BM_Start32(benchmark::State& state) { Start32(state, state.range(0) == 1, false); }
void BM_Start32Mixed(benchmark::State& state) { Start32(state, true, true); }
BENCHMARK(BM_Start32)->Arg(0)->Arg(1)->ArgName("openal")->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(BM_Start32, "cpu_time <= 0.1 ms");
TF_BENCH_TARGET(BM_Start32, "allocs <= 0");
BENCHMARK(BM_Start32Mixed)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(BM_Start32Mixed, "allocs <= 0");

}  // namespace

BENCHMARK_MAIN();
