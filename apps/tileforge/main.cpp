// tileforge: the game. It opens a portrait window by default; --headless steps fixed 1/60 s frames with
// seeded randomness and no GL at all (tests, the bot, soak runs); --screenshot renders offscreen. Tool
// modes (--help, --check-content, --show-saves) never open a window. Everything a run needs is checked
// before its first frame: a bad command line, a missing folder or an output that cannot be written exits
// with 2 at once, not after minutes of play.
#include "engine/app/CommandLine.h"
#include "engine/app/EngineRunner.h"
#include "_Game/services/AnalyticsService.h"
#include "MorvalenTools/localization/Strings.h"
#include "MorvalenTools/localization/StringsCheck.h"
#include "MorvalenTools/sdk/SimulatedAdNetwork.h"
#include "framework/AppStarter.h"
#include "_Game/autoplay/LevelResult.h"
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/saves/ShowSaves.h"
#include "apps/demo/DemoScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioModule.h"
#include "engine/assets/ContentCheck.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugPanel.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

enum class Mode { Windowed, Headless, Screenshot, Tool };

struct Options {
    Mode mode = Mode::Windowed;
    long long frames = -1;
    long long seed = 1;
    bool seedGiven = false;
    bool sizeGiven = false;
    float autoplaySkill = 1;
    long long level = 0;
    int width = 540, height = 960;
    std::string screenshot, recordInput, replayInput, scene;
};

int Fail(const std::string& why) {
    std::fprintf(stderr, "tileforge: %s\n", why.c_str());
    return 2;
}

// Why a file cannot be written at `path` (its folder missing or not writable), or empty when it can.
// Checked by making and removing a probe file, the one test that answers for every file system.
std::string CannotWrite(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
    fs::path probe = folder / (".tileforge-probe-" + std::to_string(std::random_device{}()));
    {
        std::ofstream out(probe);
        if (!out) return "the folder " + folder.string() + " cannot be written";
    }
    fs::remove(probe, ec);
    return {};
}

// Why the data folder cannot hold saves, or empty when it can. A missing one is fine when the saves can
// make it (its nearest existing parent is a writable folder); nothing is made here.
// Where the per-user folder is, without making it (asking the platform makes it): the commands that
// only read use this. Empty where only the platform knows.
std::string UserDataFolderUnmade() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg) return (fs::path(xdg) / "Tileforge" / "Tileforge").string();
    if (home && *home) return (fs::path(home) / ".local/share/Tileforge/Tileforge").string();
#endif
    return {};
}

std::string DataFolderProblem(const std::string& dir) {
    std::error_code ec;
    fs::path at = fs::absolute(dir, ec);
    while (!at.empty() && !fs::exists(at, ec) && at != at.parent_path()) at = at.parent_path();
    if (!fs::is_directory(at, ec)) return fs::path(dir) == at ? "it is not a folder" : at.string() + " is not a folder";
    if (!CannotWrite((at / "probe").string()).empty()) return (at == fs::absolute(dir, ec) ? "it" : at.string()) + std::string(" cannot be written");
    return {};
}

// The scene files under the content root, by name, for the message about one that is not there.
std::string SceneList(const std::string& contentRoot) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(contentRoot) / "Scenes", ec)) {
        std::string file = e.path().filename().string();
        const std::string suffix = ".scene.json";
        if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    names.push_back("Demo");
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The start scene: build index 0 of the build settings, or the named scene file. "Demo" is the
// renderer's demo scene, built in code.
bool LoadStartScene(const std::string& name) {
    if (name == "Demo") {
        tf::DemoScene::Build();
        return true;
    }
    return tf::FileSceneSource::LoadStartScene(name) != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    tf::CommandLine cli;
    cli.Option("headless", "", "run without a window: null renderer and audio, fixed 1/60 s frames");
    cli.Option("window", "WxH", "size of the window in pixels (default 540x960); headless, of the screen");
    cli.Option("screenshot", "FILE", "render offscreen (no display needed) and write the last frame as a PNG");
    cli.Option("frames", "N", "quit after N frames (a positive whole number)");
    cli.Option("seed", "S", "seed of the game's random stream (default: 1 headless, a fresh one in the window)");
    cli.Option("data", "DIR", "folder for saves and preferences (default: the per-user data folder)");
    cli.Option("content", "DIR", "content root to load (default: the _Game folder beside the executable)");
    cli.Option("scene", "NAME", "start from this scene file (_Game/Scenes/NAME.scene.json) instead of build index 0");
    cli.Option("check-content", "", "load every asset, prefab and scene of the content, print each problem, exit 1 if any");
    cli.Option("record-input", "FILE", "write every frame's touches to FILE");
    cli.Option("replay-input", "FILE", "play the touches recorded in FILE back (use the same --seed)");
    cli.Option("audio-log", "FILE", "write every sound started (time, ID, channel, volume) to FILE");
    cli.Option("autoplay", "", "the puzzle bot plays, through the same touch path as a finger");
    cli.Option("no-splash", "", "start without the title card (the browser page shows its own loading screen)");
    cli.Option("autoplay-skill", "P", "with --autoplay: the bot's skill from 0 (slow and clumsy) to 1 (default)");
    cli.Option("autoplay-profile", "NAME", "with --autoplay: play like this kind of player: new, median or expert");
    cli.Option("level", "N", "start on level N (the saved level becomes N - 1; best with a fresh --data folder)");
    cli.Option("result-csv", "FILE", "when the first level played ends, append its result to FILE as one CSV line and quit");
    cli.Option("log-frames", "", "headless: start each log line with the frame it was written in (for measuring)");
    cli.Option("show-saves", "", "print where the saves live and what each holds, then exit");
    cli.Option("debug-panel", "", "attach the debug panel (F1 or a three-finger tap) in a release build");
    cli.Option("safe-area", "T,B,L,R", "simulate a notched phone: insets of the safe area in pixels");
    cli.Option("ads", "MODE", "the test ad network: off, fill, nofill or slow (default: Resources/AdNetworkSettings)");
    cli.Option("lang", "CODE", "the language of this run: en, es, pt-BR, fr, de, it, ru, ja or pseudo (default: the kept one, else the system's)");
    cli.Option("help", "", "print this help and exit");

    if (!cli.Parse(argc, argv)) return Fail(cli.error() + "\n\n" + cli.Help("tileforge"));
    if (cli.Has("help")) {
        std::printf("%s", cli.Help("tileforge").c_str());
        return 0;
    }
    Options o;
    constexpr long long kMaxSeed = std::numeric_limits<std::uint32_t>::max();
    if (!cli.GetInt("frames", o.frames, 1, std::numeric_limits<int>::max()) || !cli.GetInt("seed", o.seed, 0, kMaxSeed) ||
        !cli.GetSize("window", o.width, o.height) || !cli.GetFloat("autoplay-skill", o.autoplaySkill, 0.f, 1.f) ||
        !cli.GetInt("level", o.level, 1, 100000))
        return Fail(cli.error());
    const Game::PlayerProfile* profile = nullptr;
    if (auto name = cli.Get("autoplay-profile")) {
        profile = Game::PlayerProfile::Named(*name);
        if (!profile) return Fail("--autoplay-profile wants one of " + Game::PlayerProfile::Names() + ", not " + *name);
    }
    o.seedGiven = cli.Has("seed");
    o.sizeGiven = cli.Has("window");
    if (cli.Has("headless")) o.mode = Mode::Headless;
    if (auto shot = cli.Get("screenshot")) {
        o.mode = Mode::Screenshot;
        o.screenshot = *shot;
        if (o.frames < 0) o.frames = 60;
    }
    const bool tool = cli.Has("show-saves") || cli.Has("check-content");
    if (tool) o.mode = Mode::Tool;
    o.recordInput = cli.Get("record-input").value_or("");
    o.replayInput = cli.Get("replay-input").value_or("");
    o.scene = cli.Get("scene").value_or("");
    if (auto ads = cli.Get("ads")) {
        auto mode = MorvalenTools::Sdk::ParseAdNetworkMode(*ads);
        if (!mode) return Fail("--ads wants off, fill, nofill or slow, not " + *ads);
        MorvalenTools::Sdk::SimulatedAdNetwork::SetModeOverride(*mode);
    }

    if (auto lang = cli.Get("lang")) {
        const std::string code = MorvalenTools::Localization::Strings::Match(*lang);
        if (code.empty())
            return Fail("--lang wants en, es, pt-BR, fr, de, it, ru, ja or pseudo, not " + *lang);
        MorvalenTools::Localization::Strings::SetOverride(code);
    }

    // Folders and outputs, before anything runs.
    if (auto content = cli.Get("content")) {
        std::error_code ec;
        if (!fs::is_directory(*content, ec)) return Fail("--content " + *content + ": no such folder");
    }
    if (!tool) {
        if (!o.screenshot.empty())
            if (std::string why = CannotWrite(o.screenshot); !why.empty())
                return Fail("cannot write the screenshot " + o.screenshot + ": " + why);
        if (!o.recordInput.empty())
            if (std::string why = CannotWrite(o.recordInput); !why.empty())
                return Fail("cannot write the input recording " + o.recordInput + ": " + why);
        if (auto csv = cli.Get("result-csv"))
            if (std::string why = CannotWrite(*csv); !why.empty()) return Fail("cannot write the result " + *csv + ": " + why);
    }

    auto platform = std::make_unique<tf::SdlPlatform>();
    tf::SdlPlatform::SetGraphicsRestoredHandler([] { tf::RenderModule::RestoreDevice(); });
    // The browser's later bundles: what is still on its way, and what has landed.
    tf::SdlPlatform::SetContentHandlers(&tf::AssetDatabase::ExpectLater, &tf::AssetDatabase::Arrived);
    tf::EngineConfig config;
    // The per-user folder is only asked for (and so only made) when --data is not given.
    config.dataPath = cli.Get("data").value_or("");
    // The commands that only read write nothing: no preferences, no saves, and the content check makes
    // no per-user folder (it reads no saves; a folder that does not exist stands in).
    if (tool) tf::DataFolder::SetReadOnly(true);
    if (config.dataPath.empty() && tool) config.dataPath = UserDataFolderUnmade();
    if (config.dataPath.empty()) config.dataPath = platform->PrefPath();
    if (config.dataPath.empty()) config.dataPath = ".";
    config.contentPath = cli.Get("content").value_or("");
    config.realClock = o.mode == Mode::Windowed;

    tf::InputReplayer replay;
    if (!o.replayInput.empty()) {
        if (!replay.Load(o.replayInput)) return Fail(replay.error());
        config.makeClock = [&replay] { return replay.MakeClock(); };
        if (o.frames < 0) o.frames = static_cast<long long>(replay.recording().frames);
        // Touches land where they were made: the recording's screen, unless --window says otherwise.
        if (!o.sizeGiven && replay.recording().screenWidth > 0 && replay.recording().screenHeight > 0) {
            o.width = replay.recording().screenWidth;
            o.height = replay.recording().screenHeight;
            o.sizeGiven = true;
        }
    }
    // Headless the screen is --window's size (else a 1080 x 1920 phone); offscreen it is the picture's.
    if ((o.mode == Mode::Headless && o.sizeGiven) || o.mode == Mode::Screenshot) {
        config.screenWidth = o.width;
        config.screenHeight = o.height;
    }

    // Every launch in the window deals new scrambles; headless runs stay reproducible with seed 1.
    if (o.mode == Mode::Windowed && !o.seedGiven && o.replayInput.empty()) {
        std::random_device entropy;
        o.seed = std::uniform_int_distribution<long long>(1, 999999)(entropy);
    }
    config.seed = static_cast<std::uint32_t>(o.seed);

    tf::Application::SetRunMode(o.mode == Mode::Windowed     ? tf::RunMode::Windowed
                                : o.mode == Mode::Screenshot ? tf::RunMode::Offscreen
                                                             : tf::RunMode::Headless);
    // The rest of the command line, before the engine (and its audio) starts.
    std::optional<std::array<float, 4>> safeArea;
    if (auto insets = cli.Get("safe-area")) {
        std::array<float, 4> v{};
        char tail = 0;
        if (std::sscanf(insets->c_str(), "%f,%f,%f,%f%c", &v[0], &v[1], &v[2], &v[3], &tail) != 4 ||
            std::any_of(v.begin(), v.end(), [](float x) { return !(x >= 0 && x < 100000); }))
            return Fail("--safe-area wants four insets T,B,L,R in pixels, 0 or more (like 120,80,0,0), not " + *insets);
        safeArea = v;
    }
    if (!o.scene.empty() && o.scene != "Demo" && !tool) {
        const std::string root = tf::EngineRunner::DefaultContentPath(config, *platform);
        std::error_code ec;
        fs::path file = fs::path(root.empty() ? "_Game" : root) / "Scenes" / (o.scene + ".scene.json");
        if (!fs::is_regular_file(file, ec))
            return Fail("--scene " + o.scene + ": no such scene; there are: " + SceneList(root.empty() ? "_Game" : root));
    }

#ifdef __EMSCRIPTEN__
    // In the browser main returns into the page's frame loop and its locals are torn down: the runner
    // lives on for the page's lifetime.
    tf::EngineRunner& runner = *new tf::EngineRunner(config, std::move(platform));
#else
    tf::EngineRunner runner(config, std::move(platform));
#endif
    if (o.mode == Mode::Windowed && !o.seedGiven && o.replayInput.empty())
        tf::Log::Infof("seed {}: pass --seed {} to replay", o.seed, o.seed);
    if (std::string why = tool ? std::string() : DataFolderProblem(config.dataPath); !why.empty())  // a probe writes
        tf::Log::Warningf("The data folder {} cannot hold saves ({}): the game plays on without saving", config.dataPath,
                          why);
    if (auto audioLog = cli.Get("audio-log"); audioLog && !tf::AudioModule::OpenLog(*audioLog))
        return Fail("cannot write the audio log " + *audioLog);

    if (o.mode == Mode::Windowed) {
        if (!tf::RenderModule::StartWindowed(o.width, o.height)) return 1;
    } else if (o.mode != Mode::Screenshot) {
        tf::RenderModule::StartHeadless();
    }

    if (tf::DebugPanel::kInDevelopmentBuild || cli.Has("debug-panel")) tf::DebugPanel::Attach(runner.loop());
    if (safeArea) tf::Screen::SetSafeAreaInsets((*safeArea)[0], (*safeArea)[1], (*safeArea)[2], (*safeArea)[3]);
    MorvalenFramework::AppStarter::SkipSplash = cli.Has("no-splash");
    runner.loop().RunBootHooks();
    if (cli.Has("show-saves")) return Game::ShowSaves(std::cout);
    if (cli.Has("check-content")) {
        auto problems = tf::CheckContent(tf::AssetDatabase::ContentRoot());
        for (auto& p : MorvalenTools::Localization::CheckStrings(tf::AssetDatabase::ContentRoot())) problems.push_back(std::move(p));
        for (const auto& p : problems) std::printf("%s\n", p.c_str());
        std::printf("tileforge: %zu content problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
                    tf::AssetDatabase::ContentRoot().c_str());
        return problems.empty() ? 0 : 1;
    }

    // Touches: a replay, or the platform's fingers and mouse.
    if (!o.replayInput.empty())
        replay.Install();
    else if (o.mode == Mode::Windowed)
        tf::Input::UsePlatformTouches();
    std::optional<tf::InputRecorder> recorder;
    if (!o.recordInput.empty()) recorder.emplace(o.recordInput);

    if (!LoadStartScene(o.scene)) return 1;
    // A start scene with an AppStarter starts analytics and reports its levels itself; the other
    // scenes (the sandbox, the galleries) are reported as one level from launch.
    static tf::EventToken firstScene = 0;  // static: the browser's frame loop outlives main
    if (o.scene == "Demo") {
        AnalyticsService::StartForLaunch();
    } else {
        firstScene = tf::SceneManager::sceneLoaded.Add([](tf::Scene&, tf::LoadSceneMode) {
            tf::SceneManager::sceneLoaded.Remove(firstScene);
            if (!tf::FindObjectOfType<MorvalenFramework::AppStarter>(true)) AnalyticsService::StartForLaunch();
        });
    }
    if (o.level > 0 || cli.Has("result-csv"))
        Game::LevelResult::Install(static_cast<int>(o.level), cli.Get("result-csv").value_or(""),
                                   profile ? profile->name : cli.Has("autoplay") ? fmt::format("skill {}", o.autoplaySkill) : "player",
                                   static_cast<std::uint32_t>(o.seed));
    if (cli.Has("autoplay") && o.replayInput.empty()) {
        Game::PuzzleBot* bot = Game::InstallPuzzleBot(static_cast<std::uint32_t>(o.seed));
        bot->SetSkill(o.autoplaySkill);
        if (profile) bot->SetProfile(*profile);
    }

    if (o.mode == Mode::Screenshot) {
        int code = tf::RunScreenshot(runner, o.screenshot, static_cast<int>(o.frames), o.width, o.height);
        if (recorder && !recorder->Save()) code = 1;
        return code;
    }

    const long long limit = o.frames >= 0 ? o.frames : std::numeric_limits<long long>::max();
    static long long ran = 0;  // static: the browser's frame loop outlives main
    // --log-frames holds each frame's lines back and writes them after it, stamped with its number.
    static std::optional<tf::LogCapture> frameLog;
    if (cli.Has("log-frames")) frameLog.emplace();
    runner.platform().Run([&runner = runner, limit] {
        if (ran >= limit || tf::Application::quitRequested() || runner.loop().quitDelivered()) return false;
        runner.Frame();
        ++ran;
        if (frameLog) {
            for (const tf::LogEntry& e : frameLog->entries())
                std::fprintf(e.level == tf::LogLevel::Info ? stdout : stderr, "[frame %lld] [%s] %s\n", ran,
                             tf::Log::LevelName(e.level), e.text.c_str());
            frameLog->Clear();
        }
        return true;
    });
#ifndef __EMSCRIPTEN__
    frameLog.reset();  // what is logged from here on goes straight out
#endif
    int code = 0;
    if (recorder && !recorder->Save()) code = 1;
    std::printf("tileforge: ran %lld frames, %.2f s of game time\n", ran, tf::Time::timeAsDouble());
    return code;
}
