/*
 * Shows floating texts and icons on a canvas and supplies the positions they move through. A
 * feedback starts as a pooled copy of its template; a hosted routine then moves and fades it until
 * its end event sends it back to the pool. World, screen and viewport points all become viewport
 * fractions times the layer's size, so what the layer places is anchored at {0, 0} and measured
 * from that corner. Awake has to run first, as it finds the canvas and the pool. Routines outlive
 * the calls that start them, so they hold references and test them again after each wait.
 */
#include "MorvalenTools/feedbacks/UiFeedback.h"

#include "MorvalenTools/feedbacks/UiCollectObject.h"
#include "MorvalenTools/feedbacks/UiFeedbackObject.h"
#include "MorvalenTools/menus/animations/AnimationService.h"
#include "MorvalenTools/menus/utils/UiPool.h"
#include "MorvalenTools/tutorial/UiTutorialHand.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasScaler.h"

#include <algorithm>

namespace MorvalenTools::Menus::Feedbacks {

TF_REGISTER_TYPE(UiFeedback, "UiFeedback", "MorvalenTools.Menus.Feedbacks.UiFeedback");

using Animations::AnimationService;

UiFeedback::~UiFeedback() {
    // A layer that has been replaced may go away after its successor has registered, so it clears
    // the pointer only while it is still the current one.
    if (instance_ == this) instance_ = nullptr;
}

void UiFeedback::Awake() {
    // The newest layer wins: the earlier one's whole game object is destroyed, not just its
    // component.
    if (instance_ && instance_ != this) tf::Destroy(instance_->gameObject());
    instance_ = this;
    m_rectTransform = tf::RectTransform::Of(gameObject());
    m_canvas = gameObject()->GetComponent<tf::Canvas>();
    m_uiPool = gameObject()->GetComponent<Utils::UiPool>();
    if (!m_uiPool) m_uiPool = gameObject()->AddComponent<Utils::UiPool>();
    // Zero anchors make an anchored position mean the same as the coordinates GetPosition returns.
    if (tf::GameObject* placeholder = _pointPlaceholder.get())
        if (auto* rt = tf::RectTransform::Of(placeholder)) rt->SetAnchors({0, 0}, {0, 0});
    if (tf::RectTransform* target = _handTargetRect.get()) target->SetAnchors({0, 0}, {0, 0});
}

void UiFeedback::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
    // Host does not tie the routine to this object, so it is stopped by hand.
    StopHosted(_follower);
}

void UiFeedback::Initialize(tf::Camera* screenSpaceCamera) {
    if (!m_canvas || !screenSpaceCamera) return;
    m_canvas->SetRenderMode(tf::RenderMode::ScreenSpaceCamera);
    m_canvas->SetWorldCamera(screenSpaceCamera);
}

// Runs on the animation service when there is one, otherwise as a routine with no owner. Keep the
// returned handle if the routine may have to be stopped early.
tf::RoutineHandle UiFeedback::Host(tf::Routine routine) {
    if (AnimationService* service = AnimationService::Instance()) return service->Play(std::move(routine));
    return tf::Routines::Start(nullptr, std::move(routine));
}

void UiFeedback::StopHosted(tf::RoutineHandle& handle) {
    if (handle) tf::Routines::Stop(handle);
    // Clearing the caller's handle makes a second stop do nothing.
    handle = {};
}

// ---- coordinates ----

tf::Vector2 UiFeedback::rectVector() const {
    // Computed as the canvas lays its root out, so it holds before the first layout too; once a frame,
    // as every feedback asks for it every frame.
    if (!m_canvas) return m_rectTransform ? m_rectTransform->size() : tf::Vector2(0);
    const tf::Vector2 px = m_canvas->pixelSize();
    // The pixel size is part of the key, so a resize within the same frame still gives a fresh
    // result.
    if (_sizeFrame == tf::Time::frameCount() && px == _sizePixels) return _size;
    float scale = m_canvas->scaleFactor();
    if (!m_scaler) m_scaler = gameObject()->GetComponent<tf::CanvasScaler>();
    // An enabled scaler is asked directly, and its answer replaces the canvas's own factor.
    if (tf::CanvasScaler* scaler = m_scaler.get(); scaler && scaler->enabled())
        scale = scaler->ComputeScaleFactor(px, tf::Screen::dpi());
    _sizeFrame = tf::Time::frameCount();
    _sizePixels = px;
    // Pixels become canvas units: 1080 x 1920 at a scale of 1.5 gives 720 x 1280. The lower bound
    // keeps a zero scale from dividing by zero.
    _size = px / std::max(scale, 1e-6f);
    return _size;
}

tf::Camera* UiFeedback::mainCamera() {
    // The camera found first is kept for as long as the reference holds, even if another becomes
    // the main one meanwhile.
    if (m_mainCamera) return m_mainCamera.get();
    tf::Camera* camera = tf::Camera::main();
    if (!camera)
        for (tf::Camera* c : tf::Camera::allCameras())
            if (c->renderType() == tf::CameraRenderType::Base) {
                // With no main camera, the first base camera in the list is used; the result is
                // null if there is none.
                camera = c;
                break;
            }
    m_mainCamera = camera;
    return camera;
}

tf::Vector2 UiFeedback::GetPosition(tf::Camera* camera, const tf::Vector3& worldPosition) {
    if (!camera) camera = mainCamera();
    // With no camera at all, the feedback still shows, at the centre of the layer.
    if (!camera) return GetPositionFromViewport({0.5f, 0.5f});
    const tf::Vector3 viewport = camera->WorldToViewportPoint(worldPosition);
    return GetPositionFromViewport({viewport.x, viewport.y});
}

tf::Vector2 UiFeedback::GetPosition(const tf::Vector2& screenPosition) const {
    // At least one pixel each way, so a screen of zero size cannot divide by zero.
    const float w = std::max(1, tf::Screen::width()), h = std::max(1, tf::Screen::height());
    return GetPositionFromViewport({screenPosition.x / w, screenPosition.y / h});
}

// On a 720 x 1280 layer, viewport {0.5, 0.7} becomes {360, 896}. Values outside 0 to 1 are not
// clamped and land off the layer.
tf::Vector2 UiFeedback::GetPositionFromViewport(const tf::Vector2& viewport) const { return viewport * rectVector(); }

tf::Vector2 UiFeedback::GetPositionFromRectTransform(const tf::RectTransform* rect) const {
    if (!rect) return {0, 0};
    // Points the layer placed itself are already in its units.
    if (rect->transform()->parent() == transform() && rect->anchorMin() == tf::Vector2(0) &&
        rect->anchorMax() == tf::Vector2(0))
        return rect->anchoredPosition();
    // Elsewhere: the rectangle's centre as its own canvas's camera sees it (overlay canvases lie in
    // screen pixels).
    const auto corners = rect->GetWorldCorners();
    const tf::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    tf::Canvas* owner = nullptr;
    // Climbs to the nearest root canvas, passing over nested ones, because the root decides how
    // the rectangle is rendered.
    for (tf::GameObject* g = rect->gameObject(); g; g = g->parent())
        if (auto* c = g->GetComponent<tf::Canvas>(); c && c->isRootCanvas()) {
            owner = c;
            break;
        }
    tf::Camera* camera = owner ? owner->renderCamera() : nullptr;
    if (owner && owner->renderMode() == tf::RenderMode::ScreenSpaceOverlay) camera = nullptr;
    if (camera) {
        const tf::Vector3 viewport = camera->WorldToViewportPoint(centre);
        return GetPositionFromViewport({viewport.x, viewport.y});
    }
    // The two-component vector picks the screen-pixel overload, not the world one. Rectangles
    // under no root canvas, or whose canvas has no camera, also end up here.
    return GetPosition(tf::Vector2(centre.x, centre.y));
}

void UiFeedback::PlaceRectTransformOnTransform(tf::RectTransform* uiTransform, const tf::Transform* worldTransform,
                                               tf::Camera* worldCamera) {
    if (!uiTransform || !worldTransform) return;
    if (uiTransform->transform()->parent() != transform()) uiTransform->transform()->SetParent(transform(), false);
    // The last sibling draws over the others.
    uiTransform->transform()->SetAsLastSibling();
    uiTransform->SetAnchors({0, 0}, {0, 0});
    uiTransform->SetAnchoredPosition(GetPosition(worldCamera, worldTransform->position()));
}

// ---- live objects ----

void UiFeedback::AddObject(tf::GameObject* object) {
    if (!object) return;
    _movingObjects.emplace_back(object);
    FeedbackAdded.Invoke();
}

void UiFeedback::RemoveFeedbackObject(UiFeedbackObject* object) {
    if (!object) return;
    // Copies are reused and StartFeedback subscribes on every play, so an old subscription left
    // here would run again at the next end.
    object->OnEnd.Clear();
    tf::GameObject* go = object->gameObject();
    if (m_uiPool && m_uiPool->Remove(go))
        std::erase_if(_movingObjects, [go](const tf::Ref<tf::GameObject>& r) { return r.get() == go || !r; });
    FeedbackRemoved.Invoke();
}

void UiFeedback::ReturnMovingObject(tf::GameObject* go) {
    // If the pool does not take the object back, neither the list nor the event is touched.
    if (!go || !m_uiPool || !m_uiPool->Remove(go)) return;
    std::erase_if(_movingObjects, [go](const tf::Ref<tf::GameObject>& r) { return r.get() == go || !r; });
    FeedbackRemoved.Invoke();
}

tf::GameObject* UiFeedback::TemplateOf(const tf::AssetRef<tf::Prefab>& prefab) {
    tf::Prefab* p = prefab.get();
    if (!p) return nullptr;
    // There is one template per prefab; an entry whose object has since been destroyed is made
    // again.
    if (auto it = _templateObjects.find(p); it != _templateObjects.end() && it->second) return it->second.get();
    if (!_templates) {
        tf::GameObject* holder = tf::GameObject::Create("Templates");
        holder->transform()->SetParent(transform(), false);
        holder->AddComponent<tf::RectTransform>();
        // The holder is inactive before any template is put under it, so templates never show
        // themselves.
        holder->SetActive(false);
        _templates = holder;
    }
    tf::GameObject* made = tf::Instantiate(*p, _templates->transform());
    if (!made) return nullptr;
    // The pool names copies after their template: "FloatingText |0".
    std::string name = made->name();
    if (auto pos = name.find("(Clone)"); pos != std::string::npos) name.erase(pos);
    made->SetName(name);
    _templateObjects[p] = made;
    return made;
}

tf::RectTransform* UiFeedback::TakePlaceholder(const tf::Vector2& point) {
    tf::GameObject* go = m_uiPool && _pointPlaceholder ? m_uiPool->Create(_pointPlaceholder.get(), transform()) : nullptr;
    tf::RectTransform* rt = go ? tf::RectTransform::Of(go) : nullptr;
    if (!rt) {
        // Without an authored placeholder, a bare rectangle does the job.
        if (!go) {
            go = tf::GameObject::Create("Point");
            go->transform()->SetParent(transform(), false);
        }
        rt = go->AddComponent<tf::RectTransform>();
        rt->SetSizeDelta({10, 10});
    }
    // Set on every take, since a reused point may have been left with other anchors.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition(point);
    return rt;
}

void UiFeedback::ReturnPlaceholder(tf::RectTransform* placeholder) {
    if (!placeholder) return;
    // A bare point made without the pool is refused by it, so it is destroyed instead.
    if (!m_uiPool || !m_uiPool->Remove(placeholder->gameObject())) tf::Destroy(placeholder->gameObject());
}

Tutorial::UiTutorialHand* UiFeedback::tutorialHand() {
    // A failed attempt is not remembered, so the next call tries again.
    if (m_tutorialHand) return m_tutorialHand.get();
    tf::GameObject* go = m_uiPool ? m_uiPool->Create(TemplateOf(_tutorialHandPrefab), transform()) : nullptr;
    if (!go) {
        tf::Log::Error("[UiFeedback] No tutorial hand template!");
        return nullptr;
    }
    auto* hand = go->GetComponent<Tutorial::UiTutorialHand>();
    if (!hand) hand = go->AddComponent<Tutorial::UiTutorialHand>();
    m_tutorialHand = hand;
    hand->HideInstantly();
    return hand;
}

// ---- texts and icons ----

UiFeedbackObject* UiFeedback::StartFeedback(const tf::AssetRef<UiFeedbackData>& data,
                                            const tf::AssetRef<UiFeedbackData>& fallback, const Source& source,
                                            std::function<void()> onEnd,
                                            const std::function<void(UiFeedbackObject&)>& setup) {
    std::shared_ptr<UiFeedbackData> chosen = data ? data.asset() : fallback.asset();
    if (!chosen || !chosen->HasPrefab()) {
        tf::Log::Error("[UiFeedback] No feedback data or template to play!");
        return nullptr;
    }
    tf::GameObject* icon = TemplateOf(chosen->Prefab);
    // Must come before Create, so that the copy freed here can be the one handed out.
    MakeRoom(icon);
    tf::GameObject* go = m_uiPool ? m_uiPool->Create(icon, transform()) : nullptr;
    UiFeedbackObject* object = go ? go->GetComponent<UiFeedbackObject>() : nullptr;
    if (!object) {
        tf::Log::Error("[UiFeedback] The feedback template carries no UiFeedbackObject!");
        if (go && m_uiPool) m_uiPool->Remove(go);
        return nullptr;
    }
    // Subscribed before the routine starts, so even a feedback that ends at once goes back to the
    // pool.
    object->OnEnd.Add(this, &UiFeedback::RemoveFeedbackObject);
    AddObject(go);
    if (setup) setup(*object);
    Source start = source;
    if (start.following && start.follow) start.point = GetPosition(start.camera.get(), start.follow->position());
    // The end callback is in place before the routine starts: a zero-length one ends inside Host.
    object->Playing({}, std::move(onEnd));
    tf::Ref<UiFeedbackObject> ref(object);
    tf::RoutineHandle routine = Host(PlayRoutine(this, object, std::move(chosen), start));
    // A routine that has already ended has returned its object, so its handle must not be put on
    // the idle copy.
    if (ref && tf::Routines::IsRunning(routine)) object->Playing(routine);
    return object;
}

tf::Routine UiFeedback::PlayRoutine(tf::Ref<UiFeedback> layer, tf::Ref<UiFeedbackObject> object,
                                    std::shared_ptr<UiFeedbackData> data, Source source) {
    tf::RectTransform* rt = object->rectTransform();
    tf::Vector2 base = source.point;
    const tf::Vector2 drift = data->Velocity * data->Duration;
    const float duration = data->Duration;
    const float fadeOut = data->FadeOutDuration;
    // With a duration of 2 and a fade of 0.5, fading starts at 1.5 and alpha is 0.5 at 1.75. A
    // fade longer than the duration starts at 0 and is cut short: duration 1 with fade 2 only gets
    // down to about 0.5 before the end sets 0.
    const float fadeStart = fadeOut > 0 ? std::max(0.f, duration - fadeOut) : 0.f;
    const bool curved = data->HasMoveCurve();
    if (rt) {
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(base + object->offset);
    }
    // A reused copy may still be at alpha 0 from its last fade.
    object->SetAlpha(1);
    float elapsed = 0;
    // A duration of zero skips the loop and ends without waiting a frame.
    while (elapsed < duration) {
        if (!object || !layer) co_return;
        // A feedback riding on a world object takes its new canvas point every frame, and keeps the
        // last one once the object is gone.
        if (source.following && source.follow)
            base = layer->GetPosition(source.camera.get(), source.follow->position());
        const float t = elapsed / duration;
        // A curve may overshoot the path, as its value is not clamped; without one the motion is
        // linear. A velocity of 100 over 2 seconds drifts 200 in all, 100 of it at half time.
        const float p = curved ? data->MoveCurve.Evaluate(t) : std::clamp(t, 0.f, 1.f);
        if (rt) rt->SetAnchoredPosition(base + drift * p + object->offset);
        if (fadeOut > 0 && elapsed >= fadeStart) object->SetAlpha(std::max(0.f, 1 - (elapsed - fadeStart) / fadeOut));
        co_await tf::Wait::NextFrame();
        // Unscaled time keeps feedbacks moving while the game's time scale is zero.
        elapsed += tf::Time::unscaledDeltaTime();
    }
    if (!object) co_return;
    if (source.following && source.follow && layer)
        base = layer->GetPosition(source.camera.get(), source.follow->position());
    if (fadeOut > 0) object->SetAlpha(0);
    // The last position is the full drift, whatever value the curve ends on.
    if (rt) rt->SetAnchoredPosition(base + drift + object->offset);
    object->Ended();  // the caller's onEnd, then OnEnd: back to the pool
}

void UiFeedback::MakeRoom(tf::GameObject* prefab) {
    if (!m_uiPool || !prefab || _maxObjectsPerPool <= 0) return;
    const Utils::UiPool::PoolData* pool = m_uiPool->Pool(prefab);
    // The argument is the template object from TemplateOf, which the pool is looked up by. Nothing
    // needs to end while a returned copy is waiting or the cap is not reached; a cap of zero or
    // less means no limit.
    if (!pool || pool->CanRecycle() || static_cast<int>(pool->Alive.size()) < _maxObjectsPerPool) return;
    // At the cap: the oldest one still showing ends now and is the one reused.
    for (const auto& alive : pool->Alive) {
        tf::GameObject* oldest = alive.get();
        if (!oldest) continue;
        if (auto* feedback = oldest->GetComponent<UiFeedbackObject>()) {
            // Ending it hands it back to the pool, which can change the list being walked, so the
            // loop is left at once.
            feedback->Finish();
            return;
        }
        if (auto* icon = oldest->GetComponent<UiCollectObject>()) {
            icon->Land();
            return;
        }
        return;
    }
}

// ---- the hand's target ----

tf::Routine UiFeedback::FollowRoutine(tf::Ref<UiFeedback> layer, tf::Ref<tf::Transform> world, tf::Ref<tf::Camera> camera,
                                      tf::Ref<tf::RectTransform> rect) {
    // Decided once at the start: a world object destroyed later would look the same as one never
    // given.
    const bool fromWorld = static_cast<bool>(world);
    // Ends by itself when the layer or the followed thing is gone, leaving the target at its last
    // place.
    while (layer && (fromWorld ? static_cast<bool>(world) : static_cast<bool>(rect))) {
        if (tf::RectTransform* target = layer->_handTargetRect.get()) {
            target->SetAnchors({0, 0}, {0, 0});
            target->SetAnchoredPosition(fromWorld ? layer->GetPosition(camera.get(), world->position())
                                                  : layer->GetPositionFromRectTransform(rect.get()));
        }
        co_await tf::Wait::NextFrame();
    }
}

void UiFeedback::HandTargetFollow(const tf::Transform* worldTransform, tf::Camera* camera) {
    // There is one follower at a time, and passing null simply stops the current one.
    HandTargetStopFollow();
    if (!worldTransform) return;
    _follower = Host(FollowRoutine(this, const_cast<tf::Transform*>(worldTransform), camera, nullptr));
}

void UiFeedback::HandTargetFollow(const tf::RectTransform* rect) {
    HandTargetStopFollow();
    if (!rect) return;
    _follower = Host(FollowRoutine(this, nullptr, nullptr, const_cast<tf::RectTransform*>(rect)));
}

void UiFeedback::HandTargetStopFollow() { StopHosted(_follower); }

// The follower can end by itself and leave its handle set, so the handle alone is not enough.
bool UiFeedback::IsHandTargetFollowing() const { return _follower && tf::Routines::IsRunning(_follower); }

}  // namespace MorvalenTools::Menus::Feedbacks
