// The end-of-level menus in a headless run, made from their real templates by a menu manager, with a
// main camera, an event system and scripted touches.
#pragma once

#include "MorvalenTools/MenuManager/MenuManager.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/Prefab.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace end_menus_test {

struct EndMenusRig {
    tf::EngineRunner runner;
    MorvalenTools::Menus::MenuManager* manager = nullptr;
    tf::ScriptedTouches* touches = nullptr;
    tf::Camera* camera = nullptr;

    explicit EndMenusRig(tf::EngineConfig config = {.screenWidth = 540, .screenHeight = 960}) : runner(std::move(config)) {}

    // Builds the scene; call after anything that must exist first (an offscreen GL context).
    void Build() {
        tf::GameObject* cam = tf::GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<tf::Camera>();
        camera->SetClearFlags(tf::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(tf::Color(0.431f, 0.776f, 1.f));
        camera->SetCullingMask(0);
        tf::GameObject::Create("EventSystem")->AddComponent<tf::EventSystem>();
        tf::GameObject* go = tf::GameObject::Create("MenuManager");
        go->SetActive(false);
        manager = go->AddComponent<MorvalenTools::Menus::MenuManager>();
        for (const char* name : {"MenuVictory", "MenuDefeat", "MenuCurrencyInfo", "UiFxMenu", "MenuOptions"})
            manager->_menusPrefabs.emplace_back(std::string("Prefabs/Menus/") + name);
        go->SetActive(true);
        touches = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    }

    // Taps the middle of a UI object and runs the frames the tap takes.
    void Tap(tf::GameObject* target) {
        auto c = tf::RectTransform::Of(target)->GetWorldCorners();
        touches->Now().Tap(0, {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
        runner.RunFrames(3);
    }
};

}  // namespace end_menus_test
