#include "_Game/level/BasicSceneLevel.h"

#include "MorvalenTools/ads/Advertisement.h"
#include "_Game/Menus/MenuStart.h"
#include "_Game/level/LevelWarmUp.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace Game {

TF_REGISTER_TYPE(BasicSceneLevel, "BasicSceneLevel", "Game.BasicSceneLevel");

void BasicSceneLevel::Start() {
    LevelWarmUp::Run();  // still behind the loading screen or the title card
    // A level plays with the banner at the bottom (the safe area makes room for it) from the player's
    // tap until the level goes; nothing else in the flow shows an ad. Without the service, or with ads
    // off, nothing shows.
    if (auto* start = Menus::MenuStart::Instance())
        start->OnStart.Add([] {
            if (auto* ads = MorvalenTools::VeskManager::Advertisement::Existing()) ads->ShowBanner(false);
        });
    tf::Camera* main = tf::Camera::main();
    tf::Camera* overlay = tilePuzzle ? tilePuzzle->overlayCamera.get() : nullptr;
    if (!main || !overlay || main == overlay) return;
    auto& stack = main->cameraStack();
    if (std::none_of(stack.begin(), stack.end(), [&](const tf::Ref<tf::Camera>& c) { return c.get() == overlay; }))
        stack.emplace_back(overlay);
    _stackedOn = main;
}

void BasicSceneLevel::OnDestroy() {
    if (auto* ads = MorvalenTools::VeskManager::Advertisement::Existing()) ads->HideBanner();
    tf::Camera* main = _stackedOn.get();
    tf::Camera* overlay = tilePuzzle ? tilePuzzle->overlayCamera.get() : nullptr;
    if (!main) return;
    auto& stack = main->cameraStack();
    stack.erase(std::remove_if(stack.begin(), stack.end(), [&](const tf::Ref<tf::Camera>& c) { return !c || c.get() == overlay; }),
                stack.end());
}

}  // namespace Game
