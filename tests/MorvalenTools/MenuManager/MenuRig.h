// A menu manager in a headless run, with menu templates built from text and hooks that count.
#pragma once

#include "MorvalenTools/MenuManager/MenuManager.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/Prefab.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/JsonDocument.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace menus_test {

using MorvalenTools::Menus::Menu;
using MorvalenTools::Menus::MenuManager;

// A menu that counts its hooks.
class CountingMenu : public Menu {
public:
    int showStart = 0, showEnd = 0, hideStart = 0, hideEnd = 0;

protected:
    void OnShowStart() override { ++showStart; }
    void OnShowEnd() override { ++showEnd; }
    void OnHideStart() override { ++hideStart; }
    void OnHideEnd() override { ++hideEnd; }
};
class MenuA final : public CountingMenu {};
class MenuB final : public CountingMenu {};
class MenuC final : public CountingMenu {};
class Missing final : public CountingMenu {};

// A menu template: a canvas with the menu and a body 800 x 600 with its canvas group.
inline std::shared_ptr<tf::Prefab> MenuPrefab(const std::string& type, int mode, int tags = -1, int renderMode = 0) {
    const std::string text = fmt::format(
        R"({{"name": "{0}", "components": [{{"$type": "RectTransform"}}, {{"$type": "Canvas", "renderMode": {3}}},
            {{"$type": "{0}", "Tags": {2}, "basics": {{"InstanceMode": {1}, "Body": {{"$id": 10}}}}}}],
          "children": [{{"$id": 10, "name": "Body", "components": [
            {{"$type": "RectTransform", "sizeDelta": [800, 600]}}, {{"$type": "CanvasGroup"}},
            {{"$type": "Body", "rectTransform": {{"$id": 10}}, "canvasGroup": {{"$id": 10}}}}]}}]}})",
        type, mode, tags, renderMode);
    auto doc = std::make_shared<tf::JsonDocument>();
    std::string error;
    EXPECT_TRUE(doc->Parse(text, error)) << error;
    auto prefab = std::make_shared<tf::Prefab>();
    prefab->SetDescription(doc, "Prefabs/" + type + ".prefab.json");
    return prefab;
}

struct MenuRig {
    tf::EngineRunner runner;
    MenuManager* manager = nullptr;
    std::vector<std::shared_ptr<tf::Prefab>> prefabs;

    // Templates as (type, mode) pairs; the manager wakes with them.
    explicit MenuRig(std::vector<std::shared_ptr<tf::Prefab>> templates,
                     std::function<void(MenuManager&)> configure = nullptr)
        : prefabs(std::move(templates)) {
        tf::GameObject* go = tf::GameObject::Create("MenuManager");
        go->SetActive(false);
        manager = go->AddComponent<MenuManager>();
        for (auto& p : prefabs) manager->_menusPrefabs.emplace_back(p);
        if (configure) configure(*manager);
        go->SetActive(true);
    }
};

template <class T> float AlphaOf(T* menu) { return menu->GetBody()->CanvasGroup()->alpha; }

}  // namespace menus_test
