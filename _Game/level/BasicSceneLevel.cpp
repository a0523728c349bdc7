#include "_Game/level/BasicSceneLevel.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace Game {

TF_REGISTER_TYPE(BasicSceneLevel, "BasicSceneLevel", "Game.BasicSceneLevel");

void BasicSceneLevel::Start() {
    tf::Camera* main = tf::Camera::main();
    tf::Camera* overlay = tilePuzzle ? tilePuzzle->overlayCamera.get() : nullptr;
    if (!main || !overlay || main == overlay) return;
    auto& stack = main->cameraStack();
    if (std::none_of(stack.begin(), stack.end(), [&](const tf::Ref<tf::Camera>& c) { return c.get() == overlay; }))
        stack.emplace_back(overlay);
    _stackedOn = main;
}

void BasicSceneLevel::OnDestroy() {
    tf::Camera* main = _stackedOn.get();
    tf::Camera* overlay = tilePuzzle ? tilePuzzle->overlayCamera.get() : nullptr;
    if (!main) return;
    auto& stack = main->cameraStack();
    stack.erase(std::remove_if(stack.begin(), stack.end(), [&](const tf::Ref<tf::Camera>& c) { return !c || c.get() == overlay; }),
                stack.end());
}

}  // namespace Game
