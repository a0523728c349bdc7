// A small UI scene for tests: a running engine with an overlay canvas on a 1080 x 1920 screen and
// helpers to add rectangles, images and buttons under it.
#pragma once

#include "engine/app/EngineRunner.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace ui_test {

struct Rig {
    explicit Rig(int w = 1080, int h = 1920) : runner(tf::EngineConfig{.screenWidth = w, .screenHeight = h}) {
        canvasObject = tf::GameObject::Create("Canvas");
        canvasObject->AddComponent<tf::RectTransform>();
        canvas = canvasObject->AddComponent<tf::Canvas>();
    }
    // A child with a RectTransform under `parent` (the canvas when null).
    tf::RectTransform* Rect(const char* name, tf::GameObject* parent = nullptr) {
        tf::GameObject* g = tf::GameObject::Create(name);
        g->transform()->SetParent((parent ? parent : canvasObject)->transform(), false);
        return g->AddComponent<tf::RectTransform>();
    }
    // A fixed-size image centred on `pos` (canvas units from the bottom-left corner).
    tf::Image* Box(const char* name, tf::Vector2 pos, tf::Vector2 size, tf::GameObject* parent = nullptr) {
        tf::RectTransform* rt = Rect(name, parent);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt->gameObject()->AddComponent<tf::Image>();
    }
    tf::UiModule& ui() { return *tf::UiModule::current(); }

    tf::EngineRunner runner;
    tf::GameObject* canvasObject;
    tf::Canvas* canvas;
};

}  // namespace ui_test
