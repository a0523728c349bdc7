// tileforge: the game. It opens a portrait window by default; --headless steps fixed 1/60 s frames with
// seeded randomness and no GL at all (tests, the bot, soak runs); --screenshot renders offscreen.
#include "engine/app/CommandLine.h"
#include "engine/app/EngineRunner.h"
#include "_Game/services/AnalyticsService.h"
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/saves/ShowSaves.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentCheck.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/SdlTouchSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/DemoScene.h"
#include "engine/render/RenderModule.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <iostream>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>

namespace {

enum class Mode { Windowed, Headless, Screenshot };

struct Options {
    Mode mode = Mode::Windowed;
    long long frames = -1;
    long long seed = 1;
    int width = 540, height = 960;
    std::string screenshot, recordInput, replayInput;
};

// The content beside the executable, unless --content says otherwise.
std::string DefaultContentPath() {
    std::string found;
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path p = std::filesystem::path(base) / "_Game";
        SDL_free(base);
        if (std::filesystem::exists(p)) found = p.string();
    }
    return found;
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
    cli.Option("window", "WxH", "size of the window in pixels (default 540x960)");
    cli.Option("screenshot", "FILE", "render offscreen (no display needed) and write the last frame as a PNG");
    cli.Option("frames", "N", "quit after N frames");
    cli.Option("seed", "S", "seed of the game's random stream (default 1)");
    cli.Option("data", "DIR", "folder for saves and preferences (default: the per-user data folder)");
    cli.Option("content", "DIR", "content root to load (default: the _Game folder beside the executable)");
    cli.Option("scene", "NAME", "start from this scene file (_Game/Scenes/NAME.scene.json) instead of build index 0");
    cli.Option("check-content", "", "load every asset, prefab and scene of the content, print each problem, exit 1 if any");
    cli.Option("record-input", "FILE", "write every frame's touches to FILE");
    cli.Option("replay-input", "FILE", "play the touches recorded in FILE back (use the same --seed)");
    cli.Option("autoplay", "", "the puzzle bot plays, through the same touch path as a finger");
    cli.Option("show-saves", "", "print where the saves live and what each holds, then exit");
    cli.Option("safe-area", "T,B,L,R", "simulate a notched phone: insets of the safe area in pixels");
    cli.Option("help", "", "print this help and exit");

    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "tileforge: %s\n", why.c_str());
        return 2;
    };
    if (!cli.Parse(argc, argv)) return fail(cli.error() + "\n\n" + cli.Help("tileforge"));
    if (cli.Has("help")) {
        std::printf("%s", cli.Help("tileforge").c_str());
        return 0;
    }
    Options o;
    if (!cli.GetInt("frames", o.frames) || !cli.GetInt("seed", o.seed) || !cli.GetSize("window", o.width, o.height))
        return fail(cli.error());
    if (cli.Has("headless")) o.mode = Mode::Headless;
    if (auto shot = cli.Get("screenshot")) {
        o.mode = Mode::Screenshot;
        o.screenshot = *shot;
        if (o.frames < 0) o.frames = 60;
    }
    o.recordInput = cli.Get("record-input").value_or("");
    o.replayInput = cli.Get("replay-input").value_or("");

    tf::EngineConfig config;
    config.seed = static_cast<std::uint32_t>(o.seed);
    config.dataPath = cli.Get("data").value_or(tf::Application::persistentDataPath());
    config.contentPath = cli.Get("content").value_or(DefaultContentPath());
    config.realClock = o.mode == Mode::Windowed;

    tf::InputReplayer replay;
    if (!o.replayInput.empty()) {
        if (!replay.Load(o.replayInput)) return fail(replay.error());
        config.makeClock = [&replay] { return replay.MakeClock(); };
        if (o.frames < 0) o.frames = static_cast<long long>(replay.recording().frames);
    }

    tf::Application::SetRunMode(o.mode == Mode::Windowed ? tf::RunMode::Windowed
                                : o.mode == Mode::Screenshot ? tf::RunMode::Offscreen
                                                             : tf::RunMode::Headless);
    tf::EngineRunner runner(config);

    if (o.mode == Mode::Windowed) {
        if (!tf::RenderModule::StartWindowed(o.width, o.height)) return 1;
    } else if (o.mode == Mode::Headless) {
        tf::RenderModule::StartHeadless();
    }

    // Touches: a replay, or the window's fingers and mouse.
    if (!o.replayInput.empty()) {
        replay.Install();
    } else if (tf::Window* window = tf::RenderModule::window(); window && o.mode == Mode::Windowed) {
        auto* sdl = static_cast<tf::SdlTouchSource*>(tf::Input::SetSource(std::make_unique<tf::SdlTouchSource>()));
        sdl->SetWindowSize(window->windowWidth(), window->windowHeight());
        window->events.Add(sdl, &tf::SdlTouchSource::Feed);
        window->resized.Add([sdl, window](int, int) { sdl->SetWindowSize(window->windowWidth(), window->windowHeight()); });
    }
    std::optional<tf::InputRecorder> recorder;
    if (!o.recordInput.empty()) recorder.emplace(o.recordInput);

    if (auto insets = cli.Get("safe-area")) {
        float t = 0, b = 0, l = 0, r = 0;
        if (std::sscanf(insets->c_str(), "%f,%f,%f,%f", &t, &b, &l, &r) != 4) return fail("--safe-area wants T,B,L,R");
        tf::Screen::SetSafeAreaInsets(t, b, l, r);
    }
    runner.loop().RunBootHooks();
    if (cli.Has("show-saves")) return Game::ShowSaves(std::cout);
    if (cli.Has("check-content")) {
        auto problems = tf::CheckContent(tf::AssetDatabase::ContentRoot());
        for (const auto& p : problems) std::printf("%s\n", p.c_str());
        std::printf("tileforge: %zu content problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
                    tf::AssetDatabase::ContentRoot().c_str());
        return problems.empty() ? 0 : 1;
    }
    if (!LoadStartScene(cli.Get("scene").value_or(""))) return 1;
    AnalyticsService::StartForLaunch();
    if (cli.Has("autoplay") && o.replayInput.empty()) Game::InstallPuzzleBot(static_cast<std::uint32_t>(o.seed));

    if (o.mode == Mode::Screenshot) return tf::RunScreenshot(runner, o.screenshot, static_cast<int>(o.frames), o.width, o.height);

    long long limit = o.frames >= 0 ? o.frames : std::numeric_limits<long long>::max();
    long long ran = 0;
    while (ran < limit && !tf::Application::quitRequested() && !runner.loop().quitDelivered()) {
        runner.Frame();
        ++ran;
    }
    if (recorder) recorder->Save();
    std::printf("tileforge: ran %lld frames, %.2f s of game time\n", ran, tf::Time::timeAsDouble());
    return 0;
}
