/*
 * Draws the flash as one full-screen image, kept and reused between flashes, whose alpha a tween
 * takes from the peak to 0. A new flash replaces the one still fading.
 */
#include "_Game/combat/ScreenFlash.h"

#include "engine/app/EngineLoop.h"
#include "engine/core/Accessibility.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scripts::Combat {

namespace {
// Above every menu and the feedback layer.
constexpr int kSortingOrder = 900;
tf::Ref<tf::Image> g_overlay;
tf::TweenHandle g_fade;
int g_played = 0;
// The initializer runs at load and registers a shutdown callback, which drops the references held
// in these globals.
[[maybe_unused]] const bool kReset = (tf::EngineLoop::AtShutdown([] {
    g_overlay = nullptr;
    g_fade = {};
    g_played = 0;
}), true);

// Anchors at opposite corners with no extra size stretch the image over the whole canvas. It takes
// no raycasts, so input still reaches what lies below.
tf::Image* MakeOverlay() {
    tf::GameObject* root = tf::GameObject::Create("ScreenFlash");
    root->AddComponent<tf::RectTransform>();
    auto* canvas = root->AddComponent<tf::Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    tf::GameObject* fill = tf::GameObject::Create("Flash");
    fill->transform()->SetParent(root->transform(), false);
    auto* rt = fill->AddComponent<tf::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    auto* image = fill->AddComponent<tf::Image>();
    image->SetRaycastTarget(false);
    return image;
}
}  // namespace

void ScreenFlash::Play(const tf::Color& color, float peak, float duration) {
    if (tf::Accessibility::reducedMotion) return;  // the player asked for no flashes
    ++g_played;
    tf::Image* image = g_overlay.get();
    if (!image) {
        image = MakeOverlay();
        g_overlay = image;
    }
    // Otherwise the old fade would go on writing its alpha over the new one.
    g_fade.Kill();
    const tf::Color c = color;
    image->SetColor(tf::Color(c.r, c.g, c.b, peak));
    tf::Ref<tf::Image> ref = image;
    // The reference is checked on each step, as the overlay can go with its scene mid-fade. The
    // peak replaces the colour's own alpha.
    g_fade = tf::Tweens::Value(peak, 0.f, duration, [ref, c](float a) {
                 if (tf::Image* i = ref.get()) i->SetColor(tf::Color(c.r, c.g, c.b, a));
             })->SetUpdate(true)->SetEase(tf::Ease::OutQuad);
}

int ScreenFlash::playedCount() { return g_played; }

tf::Image* ScreenFlash::Overlay() { return g_overlay.get(); }

}  // namespace Game::Scripts::Combat
