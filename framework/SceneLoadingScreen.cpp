/*
 * Switches the loading screen's object on and off and feeds its bar and text. Every widget is
 * optional and skipped when unset.
 */
#include "framework/SceneLoadingScreen.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenFramework {

TF_REGISTER_TYPE(SceneLoadingScreen, "SceneLoadingScreen", "MorvalenFramework.SceneLoadingScreen");

void SceneLoadingScreen::Awake() {
    Singleton<SceneLoadingScreen>::Awake();
    if (tf::CanvasGroup* group = _group.get()) group->alpha = 1;
}

void SceneLoadingScreen::OnDisable() { StopAllCoroutines(); }

void SceneLoadingScreen::Show() {
    // Emptied before the object is activated, so the fill of an earlier load does not show.
    if (tf::Image* bar = _progressBar.get()) bar->SetFillAmount(0);
    gameObject()->SetActive(true);
}

void SceneLoadingScreen::Hide() { gameObject()->SetActive(false); }

void SceneLoadingScreen::UpdateProgress(float progress) {
    // Does nothing without a registered screen, so a load can report progress regardless.
    if (SceneLoadingScreen* screen = Registered())
        if (tf::Image* bar = screen->_progressBar.get()) bar->SetFillAmount(progress);
}

void SceneLoadingScreen::SetLoadingInfo(std::string_view info) {
    if (tf::Text* text = _infoTxt.get()) text->SetText(info);
}

}  // namespace MorvalenFramework
