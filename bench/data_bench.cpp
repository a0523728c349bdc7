// The data layer's costs: loading a scene file and writing and overwriting a save-sized object.
//   build/release/bench/data_bench
#include "bench/BenchTarget.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/reflect/BinaryEncoding.h"
#include "engine/reflect/JsonOverwriter.h"
#include "engine/reflect/JsonWriter.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

namespace {
using namespace tf;

// Each Fields method hands a visitor a name and a reference for each of its members. The names are
// also the JSON keys that WriteBenchScene spells out by hand, so renaming one here means changing
// that text too.
class BenchMover : public Behaviour {
public:
    Vector3 velocity{0};
    float speed = 1;
    bool loop = false;
    template <class V> void Fields(V& v) { v("velocity", velocity); v("speed", speed); v("loop", loop); }
    TF_VISIT_FIELDS
};
class BenchHealth : public Behaviour {
public:
    int maxHealth = 100;
    float regen = 0;
    // Both references are written in the scene as an object holding only a "$id", so loading has
    // to match ids to objects as well as read plain values.
    Ref<BenchHealth> ally;
    Ref<Transform> target;
    template <class V> void Fields(V& v) { v("maxHealth", maxHealth); v("regen", regen); v("ally", ally); v("target", target); }
    TF_VISIT_FIELDS
};
class BenchLook : public Behaviour {
public:
    Color tint = Color::white();
    std::string label;
    std::vector<int> frames;
    template <class V> void Fields(V& v) { v("tint", tint); v("label", label); v("frames", frames); }
    TF_VISIT_FIELDS
};
// The quoted names are the "$type" strings of the generated scene and must stay identical to them.
TF_REGISTER_TYPE(BenchMover, "BenchMover");
TF_REGISTER_TYPE(BenchHealth, "BenchHealth");
TF_REGISTER_TYPE(BenchLook, "BenchLook");

// 250 roots of 4 objects (a root and 3 children), each with the three components: 1,000 objects.
std::string WriteBenchScene() {
    namespace fs = std::filesystem;
    // The random suffix gives each call its own directory, so the two scene benchmarks, or two
    // processes, do not write over or delete each other's file.
    fs::path root = fs::temp_directory_path() / ("tileforge-data-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(root / "Scenes");
    std::string text = R"({"objects":[)";
    int id = 0;
    // Ids follow the order of calls, not the order in the text. Children are formatted before
    // their root, so group r gives its children 4r+1 to 4r+3 and its root 4r+4: "Object 0" has id
    // 4 and "Object 1" has id 1.
    auto object = [&](int i, const std::string& children) {
        int self = ++id;
        // Doubled braces come out as single literal ones. The ally is the object with the previous
        // id, and id 1 points at itself. A root's ally is therefore its own last child (id 4
        // refers to id 3), which appears later in the text, so the loader meets forward
        // references.
        return fmt::format(
            R"({{"$id":{},"name":"Object {}","position":[{},0,{}],"rotation":[0,{},0],"components":[)"
            R"({{"$type":"BenchMover","velocity":[0,0,{}],"speed":2.5,"loop":true}},)"
            R"({{"$type":"BenchHealth","maxHealth":{},"regen":0.5,"ally":{{"$id":{}}},"target":{{"$id":{}}}}},)"
            R"({{"$type":"BenchLook","tint":[1,0.5,0.25,1],"label":"enemy {}","frames":[1,2,3,4]}}]{}}})",
            self, i, i % 17, i % 13, i % 360, i % 5, 100 + i, self > 1 ? self - 1 : 1, self, i, children);
    };
    for (int r = 0; r < 250; ++r) {
        std::string kids = R"(,"children":[)";
        for (int c = 0; c < 3; ++c) {
            if (c) kids += ",";
            kids += object(r * 4 + c + 1, "");
        }
        kids += "]";
        if (r) text += ",";
        text += object(r * 4, kids);
    }
    text += "]}";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the path is returned.
    std::ofstream(root / "Scenes" / "Bench.scene.json") << text;
    return root.string();
}

// Target: <= 10 ms.
void BM_LoadScene1000Objects(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineConfig config;
    // Set before the runner is built from the config; the relative scene path below starts at this
    // directory.
    config.contentPath = WriteBenchScene();
    EngineRunner runner(config);
    for (auto _ : state) {
        Scene* scene = SceneManager::CreateScene("Bench");
        SceneLoader::Load("Scenes/Bench.scene.json", *scene);
        // The check and the unload stay out of the measured time, while creating the empty scene
        // is part of it.
        state.PauseTiming();
        // Counts roots only, and must match the number of groups that WriteBenchScene writes.
        if (scene->rootCount() != 250) state.SkipWithError("the scene did not load");
        SceneManager::UnloadSceneImmediate(scene);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(config.contentPath);
}
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond);
TF_BENCH_TARGET(BM_LoadScene1000Objects, "cpu_time <= 10 ms");

// Peer: loading the same 1,000-object scene against a bare JSON parse of its bytes (nlohmann's DOM
// parser, the library's plain use), alternately in one process; prints both and their ratio.
void BM_SceneLoadVsParse(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Log::SetConsoleEnabled(false);
    EngineConfig config;
    config.contentPath = WriteBenchScene();
    std::ifstream in(std::filesystem::path(config.contentPath) / "Scenes" / "Bench.scene.json");
    // Read once before the loop, so the parse time includes no file access. The extra parentheses
    // around the first iterator keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EngineRunner runner(config);
    // Summed by hand because the benchmark's own timer covers both halves of an iteration
    // together.
    double loadMs = 0, parseMs = 0;
    for (auto _ : state) {
        // Created before t0, so load_ms leaves out scene creation, unlike the benchmark above.
        Scene* scene = SceneManager::CreateScene("Bench");
        auto t0 = Clock::now();
        SceneLoader::Load("Scenes/Bench.scene.json", *scene);
        auto t1 = Clock::now();
        nlohmann::json parsed = nlohmann::json::parse(bytes);
        // Taken while the parsed document is still alive, so parse_ms excludes the cost of
        // destroying it.
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(parsed);
        loadMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        parseMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.PauseTiming();
        SceneManager::UnloadSceneImmediate(scene);
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["load_ms"] = loadMs / runs;
    state.counters["parse_ms"] = parseMs / runs;
    // Both sums cover the same iterations, so their ratio equals that of the averages: 8 ms
    // against 4 ms gives 2. The guard avoids dividing by zero.
    state.counters["ratio"] = parseMs > 0 ? loadMs / parseMs : 0;
    std::filesystem::remove_all(config.contentPath);
}
BENCHMARK(BM_SceneLoadVsParse)->Unit(benchmark::kMillisecond);

// A save the size of the game's player save.
enum class DirectoryMode { RelativeToPersistentDataPath = 0, FullPath = 1 };
struct FileConfiguration {
    DirectoryMode directoryMode = DirectoryMode::RelativeToPersistentDataPath;
    std::string directory;
    std::string fileName = "PlayerSave";
    std::string fileExtension = "save";
    template <class V> void Fields(V& v) {
        v("directoryMode", directoryMode); v("directory", directory); v("fileName", fileName);
        v("fileExtension", fileExtension);
    }
};
struct PlayerSave {
    int _version = 0;
    FileConfiguration saveConfig;
    int level = 12;
    // The defaults are the benchmark data: the lists are filled here so that a default-constructed
    // save already has a realistic amount to write.
    std::vector<int> seenWeapons{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    std::vector<int> lastWeaponIndexInGroup{2, 1, 0, 2, 1, 0};
    template <class V> void Fields(V& v) {
        v("_version", _version); v("saveConfig", saveConfig); v("level", level); v("seenWeapons", seenWeapons);
        v("lastWeaponIndexInGroup", lastWeaponIndexInGroup);
    }
};

// Target: <= 20 us.
void BM_WriteSave(benchmark::State& state) {
    PlayerSave save;
    for (auto _ : state) benchmark::DoNotOptimize(JsonWriter::Write(save));
}
BENCHMARK(BM_WriteSave)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(BM_WriteSave, "cpu_time <= 20 us");

// Target: <= 20 us.
void BM_OverwriteSave(benchmark::State& state) {
    PlayerSave source;
    const std::string text = JsonWriter::Write(source);
    // Kept across iterations, so constructing a save is not measured; it starts with the same
    // values that the text holds.
    PlayerSave save;
    for (auto _ : state) {
        ReadResult r = JsonOverwriter::Overwrite(text, save);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_OverwriteSave)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(BM_OverwriteSave, "cpu_time <= 20 us");

void BM_BinaryRoundTripSave(benchmark::State& state) {
    PlayerSave save;
    for (auto _ : state) {
        // Measures both directions as one figure, and reads the bytes back into the object they
        // were written from, so the next iteration writes what this one read.
        auto bytes = BinaryEncoding::Write(save);
        benchmark::DoNotOptimize(BinaryEncoding::Overwrite(bytes, save));
    }
}
BENCHMARK(BM_BinaryRoundTripSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
