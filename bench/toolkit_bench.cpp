// The toolkit's singletons: reading the instance of an optional singleton (AutoCreate disabled) that is
// absent, with many objects loaded. It used to search the scene on every read; now it knows no such
// component exists. Also reading a long input recording (streamed).
#include "MorvalenTools/core/Singleton.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/input/InputRecording.h"
#include "engine/object/GameObject.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <sstream>

namespace {
using namespace MorvalenTools::Core::DesignPatterns;

class OptionalScreen : public Singleton<OptionalScreen> {
public:
    static constexpr SingletonAttribute Policies{DontDestroyOnLoadMode::Enable, MultipleInstanceMode::Ignore,
                                                 AutoCreateMode::Disable, DestroyMode::GameObject};
};

void BM_AbsentOptionalSingletonInstance(benchmark::State& state) {
    tf::Log::SetConsoleEnabled(false);
    tf::EngineRunner runner;
    for (int i = 0; i < state.range(0); ++i) tf::GameObject::Create("Object");
    for (auto _ : state) benchmark::DoNotOptimize(OptionalScreen::Instance());
}
BENCHMARK(BM_AbsentOptionalSingletonInstance)->Arg(2000);

void BM_ReadRecordingStreamed(benchmark::State& state) {
    std::string text = R"({"format":"tileforge-input","version":1,"screen":[1080,1920],"frames":)" +
                       std::to_string(state.range(0) + 1) + R"(,"deltaTimes":[],"touches":[)";
    for (int i = 0; i < state.range(0); ++i)
        text += fmt::format("{}[{},[[0,\"{}\",{}.25,{}.5]]]", i ? "," : "", i + 1, i % 2 ? "moved" : "began", i % 1080,
                            i % 1920);
    text += "]}";
    for (auto _ : state) {
        std::istringstream in(text);
        tf::InputRecording recording;
        std::string error;
        benchmark::DoNotOptimize(recording.FromStream(in, error));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadRecordingStreamed)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

TF_REGISTER_TYPE(OptionalScreen, "OptionalScreen");

BENCHMARK_MAIN();
