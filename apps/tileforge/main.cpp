// tileforge: the game. Headless runs step fixed 1/60 s frames with seeded randomness (tests, the bot,
// soak runs); the window and the other modes arrive with their modules.
#include "engine/app/CommandLine.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

#include <cstdio>
#include <limits>

int main(int argc, char** argv) {
    tf::CommandLine cli;
    cli.Option("headless", "", "run without a window: null renderer and audio, fixed 1/60 s frames");
    cli.Option("frames", "N", "quit after N frames");
    cli.Option("seed", "S", "seed of the game's random stream (default 1)");
    cli.Option("data", "DIR", "folder for saves and preferences (default: the per-user data folder)");
    cli.Option("help", "", "print this help and exit");

    if (!cli.Parse(argc, argv)) {
        std::fprintf(stderr, "tileforge: %s\n\n%s", cli.error().c_str(), cli.Help("tileforge").c_str());
        return 2;
    }
    if (cli.Has("help")) {
        std::printf("%s", cli.Help("tileforge").c_str());
        return 0;
    }
    long long frames = -1, seed = 1;
    if (!cli.GetInt("frames", frames) || !cli.GetInt("seed", seed)) {
        std::fprintf(stderr, "tileforge: %s\n", cli.error().c_str());
        return 2;
    }

    tf::EngineConfig config;
    config.seed = static_cast<std::uint32_t>(seed);
    if (auto data = cli.Get("data")) config.dataPath = *data;
    else config.dataPath = tf::Application::persistentDataPath();

    tf::EngineRunner runner(config);
    runner.loop().RunBootHooks();
    long long limit = frames >= 0 ? frames : std::numeric_limits<long long>::max();
    long long ran = 0;
    while (ran < limit && !tf::Application::quitRequested()) {
        runner.Frame();
        ++ran;
    }
    std::printf("tileforge: ran %lld frames, %.2f s of game time\n", ran, tf::Time::timeAsDouble());
    return 0;
}
