// UiFeedback: the full-screen feedback layer drawn above the game and the menus. It shows short-lived
// pooled UI objects at points taken from the world, the screen, the viewport or other UI elements:
// floating texts ("+5"), floating icons and collect bursts (coins flying to a counter), and it owns
// the tutorial hand. Four facades group the operations:
//   UiFeedback::Instance()->Text.PlayFromWorld(enemy->transform()->position(), 25);        // "25" rises
//   UiFeedback::Instance()->Sprite.PlayFromViewport({0.5f, 0.6f}, starSprite);
//   UiFeedback::Instance()->Collect.Play(250.0, chestRect, coinCounterRect);               // coins fly
//   UiFeedback::Instance()->TutorialHand.SwipeRight();
// Positions are canvas units of the layer from its bottom-left corner: every object the layer places
// gets both anchors at (0, 0). Everything runs on real time on the animation service's routine host,
// so feedbacks play on while the game is slowed or paused. One layer at a time: a newer one destroys
// the object of the older. FeedbackAdded / FeedbackRemoved pair up for every live object, so the menu
// manager keeps the screen-space camera on while any is alive.
#pragma once

#include "MorvalenTools/feedbacks/CollectFeedback.h"
#include "MorvalenTools/feedbacks/SpriteFeedback.h"
#include "MorvalenTools/feedbacks/TextFeedback.h"
#include "MorvalenTools/feedbacks/TutorialHandFeedback.h"
#include "MorvalenTools/feedbacks/UiCollectData.h"
#include "MorvalenTools/feedbacks/UiFeedbackData.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace MorvalenTools::Menus::Utils {
class UiPool;
}
namespace MorvalenTools::Menus::Tutorial {
class UiTutorialHand;
}

namespace MorvalenTools::Menus::Feedbacks {

class UiFeedbackObject;

class UiFeedback final : public tf::Behaviour {
public:
    // Authored.
    tf::Ref<tf::GameObject> _pointPlaceholder;
    tf::AssetRef<UiCollectData> _defautCollectData;
    tf::AssetRef<UiFeedbackData> _defaultImageFeedback;
    tf::AssetRef<UiFeedbackData> _defaultTextFeedback;
    tf::AssetRef<tf::Font> _defaultFont;
    tf::AssetRef<tf::SpriteSheet> _defaultTmpSpriteAsset;
    tf::AssetRef<tf::Prefab> _tutorialHandPrefab;
    tf::Ref<tf::RectTransform> _handTargetRect;
    // At most this many objects of one template show at once (0: no cap); at the cap a new one takes
    // the place of the oldest, which ends at once.
    int _maxObjectsPerPool = 160;

    template <class V> void Fields(V& v) {
        v("_pointPlaceholder", _pointPlaceholder); v("_defautCollectData", _defautCollectData);
        v("_defaultImageFeedback", _defaultImageFeedback); v("_defaultTextFeedback", _defaultTextFeedback);
        v("_defaultFont", _defaultFont); v("_defaultTmpSpriteAsset", _defaultTmpSpriteAsset);
        v("_tutorialHandPrefab", _tutorialHandPrefab); v("_handTargetRect", _handTargetRect);
        v("_maxObjectsPerPool", _maxObjectsPerPool);
    }
    TF_VISIT_FIELDS

    tf::Event<> FeedbackAdded;
    tf::Event<> FeedbackRemoved;

    TextFeedback Text{*this};
    SpriteFeedback Sprite{*this};
    CollectFeedback Collect{*this};
    TutorialHandFeedback TutorialHand{*this};

    ~UiFeedback() override;
    static UiFeedback* Instance() { return instance_; }
    static bool Exists() { return instance_ != nullptr; }

    // Draws the layer with the screen-space camera (the menu manager calls this).
    void Initialize(tf::Camera* screenSpaceCamera);

    // (width, height) of the layer in canvas units.
    tf::Vector2 rectVector() const;
    tf::RectTransform* rectTransform() const { return m_rectTransform; }
    tf::Canvas* canvas() const { return m_canvas; }
    // The cached camera, else the engine's main camera, else the first base camera.
    tf::Camera* mainCamera();

    tf::Vector2 GetPosition(tf::Camera* camera, const tf::Vector3& worldPosition);
    tf::Vector2 GetPosition(const tf::Vector2& screenPosition) const;
    tf::Vector2 GetPositionFromViewport(const tf::Vector2& viewport) const;
    tf::Vector2 GetPositionFromRectTransform(const tf::RectTransform* rect) const;
    void PlaceRectTransformOnTransform(tf::RectTransform* uiTransform, const tf::Transform* worldTransform,
                                       tf::Camera* worldCamera = nullptr);

    void AddObject(tf::GameObject* object);
    void RemoveFeedbackObject(UiFeedbackObject* object);
    // Hands a landed collect icon back to the pool; raises FeedbackRemoved when the pool took it.
    void ReturnMovingObject(tf::GameObject* object);
    const std::vector<tf::Ref<tf::GameObject>>& MovingObjects() const { return _movingObjects; }

    // Ends the oldest object of a template whose pool is at the cap, so that the next one reuses it.
    void MakeRoom(tf::GameObject* prefab);

    void HandTargetFollow(const tf::Transform* worldTransform, tf::Camera* camera = nullptr);
    void HandTargetFollow(const tf::RectTransform* rect);
    void HandTargetStopFollow();
    bool IsHandTargetFollowing() const;

    Utils::UiPool* pool() const { return m_uiPool; }
    // The live object the pool copies for a template asset (made once, kept inactive under the layer).
    tf::GameObject* TemplateOf(const tf::AssetRef<tf::Prefab>& prefab);
    // The tutorial hand, made from `_tutorialHandPrefab` on first use (hidden).
    Tutorial::UiTutorialHand* tutorialHand();
    // The hand if it was made; never makes one (safe while scenes are torn down).
    Tutorial::UiTutorialHand* existingTutorialHand() const { return m_tutorialHand.get(); }

    // Where a text or icon starts: a fixed point, or the canvas point of a moving world object.
    struct Source {
        tf::Vector2 point{0};
        tf::Ref<tf::Transform> follow;
        tf::Ref<tf::Camera> camera;
        bool following = false;
    };
    // Takes a feedback object for the data (or the default), registers it and starts its play routine.
    UiFeedbackObject* StartFeedback(const tf::AssetRef<UiFeedbackData>& data, const tf::AssetRef<UiFeedbackData>& fallback,
                                    const Source& source, std::function<void()> onEnd,
                                    const std::function<void(UiFeedbackObject&)>& setup);
    // A pooled copy of `_pointPlaceholder` under the layer, anchors (0, 0), at `point`.
    tf::RectTransform* TakePlaceholder(const tf::Vector2& point);
    void ReturnPlaceholder(tf::RectTransform* placeholder);
    // Runs a routine on the animation service's host.
    static tf::RoutineHandle Host(tf::Routine routine);
    static void StopHosted(tf::RoutineHandle& handle);

    void Awake() override;
    void OnDestroy() override;

private:
    static tf::Routine PlayRoutine(tf::Ref<UiFeedback> layer, tf::Ref<UiFeedbackObject> object,
                                   std::shared_ptr<UiFeedbackData> data, Source source, std::function<void()> onEnd);
    static tf::Routine FollowRoutine(tf::Ref<UiFeedback> layer, tf::Ref<tf::Transform> world, tf::Ref<tf::Camera> camera,
                                     tf::Ref<tf::RectTransform> rect);

    static inline UiFeedback* instance_ = nullptr;
    tf::RectTransform* m_rectTransform = nullptr;
    tf::Canvas* m_canvas = nullptr;
    Utils::UiPool* m_uiPool = nullptr;
    tf::Ref<Tutorial::UiTutorialHand> m_tutorialHand;
    tf::Ref<tf::Camera> m_mainCamera;
    tf::Ref<tf::GameObject> _templates;  // inactive holder of the live templates
    std::unordered_map<const tf::Prefab*, tf::Ref<tf::GameObject>> _templateObjects;
    std::vector<tf::Ref<tf::GameObject>> _movingObjects;
    tf::RoutineHandle _follower;
    mutable tf::Ref<tf::CanvasScaler> m_scaler;
    mutable int _sizeFrame = -1;
    mutable tf::Vector2 _sizePixels{0};
    mutable tf::Vector2 _size{0};
};

}  // namespace MorvalenTools::Menus::Feedbacks
