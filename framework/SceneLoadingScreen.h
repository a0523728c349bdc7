// SceneLoadingScreen: the screen shown while a level loads or unloads, with a filled progress bar and
// an optional line of information. It survives scene loads and is never created on demand (it sits in
// the start scene, active, so that it registers).
//   SceneLoadingScreen::Instance()->Show();   loader.Load(level, nullptr, &SceneLoadingScreen::UpdateProgress, ...);
#pragma once

#include "MorvalenTools/core/Singleton.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace MorvalenFramework {

class SceneLoadingScreen final : public MorvalenTools::Core::DesignPatterns::Singleton<SceneLoadingScreen> {
public:
    static constexpr MorvalenTools::Core::DesignPatterns::SingletonAttribute Policies{
        MorvalenTools::Core::DesignPatterns::DontDestroyOnLoadMode::Enable,
        MorvalenTools::Core::DesignPatterns::MultipleInstanceMode::Ignore,
        MorvalenTools::Core::DesignPatterns::AutoCreateMode::Disable,
        MorvalenTools::Core::DesignPatterns::DestroyMode::GameObject};

    tf::Ref<tf::CanvasGroup> _group;
    tf::Ref<tf::Image> _progressBar;
    tf::Ref<tf::Text> _infoTxt;

    template <class V> void Fields(V& v) { v("_group", _group); v("_progressBar", _progressBar); v("_infoTxt", _infoTxt); }
    TF_VISIT_FIELDS

    // The bar at 0, the screen visible.
    void Show();
    void Hide();
    // The bar's fill (0..1) on the registered screen, if it has a bar: a level load's progress callback.
    static void UpdateProgress(float progress);
    void SetLoadingInfo(std::string_view info);

    void Awake() override;
    void OnDisable() override;
};

}  // namespace MorvalenFramework
