// A feedback layer in a headless run (a 1080 x 1920 screen, so the layer is 1080 x 1920 units), with
// small templates built from text and a camera at the origin looking down +z.
#pragma once

#include "MorvalenTools/feedbacks/UiCollectData.h"
#include "MorvalenTools/feedbacks/UiCollectObject.h"
#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "MorvalenTools/feedbacks/UiFeedbackData.h"
#include "MorvalenTools/menus/utils/UiPool.h"
#include "MorvalenTools/tutorial/UiTutorialHand.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace feedbacks_test {

using namespace MorvalenTools::Menus::Feedbacks;
using MorvalenTools::Menus::Tutorial::UiHandAnimator;
using MorvalenTools::Menus::Tutorial::UiTutorialHand;
using MorvalenTools::Menus::Utils::UiPool;

// Builds a whole feedback layer in code, so a test can play texts, icons, coin bursts and the
// tutorial hand frame by frame. PrefabFrom turns JSON text into a prefab; the rig makes its four
// prefabs that way, hands them to the layer in its constructor and only then activates the root.
// After that a test steps the runner and reads the outcome through the pool helpers and the two
// counters, which the layer's events raise. A rig has to stay where it was built, because those
// event handlers hold its address.
inline std::shared_ptr<tf::Prefab> PrefabFrom(const std::string& name, const std::string& text) {
    auto doc = std::make_shared<tf::JsonDocument>();
    std::string error;
    // EXPECT rather than ASSERT, since gtest's fatal checks need a function returning void; on a
    // parse error the message is reported and a prefab still comes back.
    EXPECT_TRUE(doc->Parse(text, error)) << error;
    auto prefab = std::make_shared<tf::Prefab>();
    prefab->SetDescription(doc, "Prefabs/" + name + ".prefab.json");
    return prefab;
}

// The runner is the first member, so it is constructed before the constructor body creates any
// object and destroyed after the other members. The raw pointers are views only; the rig deletes
// none of them.
struct FeedbackRig {
    tf::EngineRunner runner;
    tf::GameObject* root = nullptr;
    UiFeedback* layer = nullptr;
    tf::Camera* camera = nullptr;
    std::shared_ptr<tf::Prefab> textPrefab = PrefabFrom("Label", R"({"name": "Label", "components": [
        {"$type": "RectTransform", "sizeDelta": [300, 100]}, {"$type": "CanvasGroup"},
        {"$type": "UiFeedbackObject"}, {"$type": "Text", "text": "0"}]})");
    std::shared_ptr<tf::Prefab> iconPrefab = PrefabFrom("Icon", R"({"name": "Icon", "components": [
        {"$type": "RectTransform", "sizeDelta": [80, 80]}, {"$type": "CanvasGroup"},
        {"$type": "UiFeedbackObject"}, {"$type": "Image"}]})");
    std::shared_ptr<tf::Prefab> coinPrefab = PrefabFrom("Coin", R"({"name": "Coin", "components": [
        {"$type": "RectTransform", "sizeDelta": [60, 60]}, {"$type": "UiCollectObject"}, {"$type": "Image"}]})");
    // The _animator reference and the UiHandAnimator share $id 2, which is how the hand reaches
    // its animator although that component comes later in the list.
    std::shared_ptr<tf::Prefab> handPrefab = PrefabFrom("Hand", R"({"name": "Hand", "components": [
        {"$type": "RectTransform", "sizeDelta": [190, 240]}, {"$type": "CanvasGroup"},
        {"$type": "UiTutorialHand", "_animator": {"$id": 2}}, {"$type": "UiHandAnimator", "$id": 2}]})");
    // The layer is given these same objects, so a test may still change rig.text->Duration after
    // construction and the next text uses it.
    std::shared_ptr<UiFeedbackData> text = std::make_shared<UiFeedbackData>();
    std::shared_ptr<UiFeedbackData> icon = std::make_shared<UiFeedbackData>();
    std::shared_ptr<UiCollectData> collect = std::make_shared<UiCollectData>();
    int added = 0, removed = 0;

    FeedbackRig() {
        text->Prefab = textPrefab;
        icon->Prefab = iconPrefab;
        collect->_prefab = coinPrefab;
        tf::GameObject* cam = tf::GameObject::Create("Camera");
        camera = cam->AddComponent<tf::Camera>();
        root = tf::GameObject::Create("UiFeedback");
        root->SetActive(false);  // wakes once its fields are in place, as a template instance would
        root->AddComponent<tf::RectTransform>();
        root->AddComponent<tf::Canvas>();
        root->AddComponent<UiPool>();
        layer = root->AddComponent<UiFeedback>();
        layer->_defaultTextFeedback = text;
        layer->_defaultImageFeedback = icon;
        layer->_defautCollectData = collect;
        layer->_tutorialHandPrefab = handPrefab;
        // The template for the temporary points that track world objects: the pool hands out
        // copies, while this one stays inactive.
        tf::GameObject* point = tf::GameObject::Create("Point");
        point->transform()->SetParent(root->transform(), false);
        point->AddComponent<tf::RectTransform>();
        point->SetActive(false);
        layer->_pointPlaceholder = point;
        tf::GameObject* target = tf::GameObject::Create("HandTarget");
        target->transform()->SetParent(root->transform(), false);
        layer->_handTargetRect = target->AddComponent<tf::RectTransform>();
        root->SetActive(true);
        // Subscribed after the root wakes, so both counters leave out whatever happens during
        // activation.
        layer->FeedbackAdded.Add([this] { ++added; });
        layer->FeedbackRemoved.Add([this] { ++removed; });
    }
    // The time scale is global, so a test that paused the game would otherwise leave it paused for
    // the next one.
    ~FeedbackRig() { tf::Time::SetTimeScale(1); }

    // A UI rectangle on the layer at a canvas point.
    tf::RectTransform* Rect(const char* name, tf::Vector2 point) {
        tf::GameObject* go = tf::GameObject::Create(name);
        go->transform()->SetParent(root->transform(), false);
        auto* rt = go->AddComponent<tf::RectTransform>();
        // With both anchors in the lower left corner, the anchored position is measured from
        // there: {540, 960} is the middle of the layer.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(point);
        return rt;
    }
    int Live() const { return static_cast<int>(layer->MovingObjects().size()); }
    // Pools are keyed by the template object made from a prefab, not by the prefab, hence the
    // detour through TemplateOf.
    const UiPool::PoolData* PoolOf(const std::shared_ptr<tf::Prefab>& prefab) {
        return layer->pool()->Pool(layer->TemplateOf(prefab));
    }
    // Counts the instances made so far, including those waiting inactive for reuse: after a burst
    // of 10 coins has landed this is still 10 while Live() is 0. A prefab without a pool counts as
    // 0.
    int Instances(const std::shared_ptr<tf::Prefab>& prefab) {
        const UiPool::PoolData* p = PoolOf(prefab);
        return p ? p->NextIndex() : 0;
    }
};

}  // namespace feedbacks_test
