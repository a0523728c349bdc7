// MenuManager: the single registry of menus. It creates menus from their templates on demand, keeps
// them by ID (the menu class's simple name), hides them all at once, runs the timed routines of menu
// transitions (one per menu), chains menus into a sequence and keeps the shared screen-space camera
// stacked on the main camera, enabled only while a camera-space menu or a UI feedback uses it.
//   auto* victory = MenuManager::Instance()->CreateManagedMenu<VictoryMenu>();  // once; then the same one
//   MenuManager::Instance()->HideAllMenusImmediately();
//   mm->AddInSequence<A>(); mm->AddInSequence<B>(); mm->PlayMenusSequence();  // B shows as A starts hiding
// Persistent menus may sit under the manager in the scene; the others come from `_menusPrefabs`.
#pragma once

#include "MorvalenTools/MenuManager/Menu.h"
#include "MorvalenTools/core/Singleton.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace MorvalenTools::MenuManager {
class ScreenSpaceCamera;
}

namespace MorvalenTools::Menus {

class MenuManager : public Core::DesignPatterns::Singleton<MenuManager> {
public:
    static constexpr Core::DesignPatterns::SingletonAttribute Policies{
        Core::DesignPatterns::DontDestroyOnLoadMode::Disable, Core::DesignPatterns::MultipleInstanceMode::Ignore,
        Core::DesignPatterns::AutoCreateMode::Disable, Core::DesignPatterns::DestroyMode::GameObject};
    static constexpr const char* CLONE = "(Clone)";
    static constexpr const char* UI_FEEDBACK_NAME = "UiFeedback";
    static const std::vector<std::string>& DefaultMenusTags();

    // Authored.
    bool _persistent = true;
    std::vector<tf::AssetRef<tf::Prefab>> _menusPrefabs;
    std::vector<std::string> _menusTags;
    tf::AssetRef<Transitions::Transition> _defaultTransitionIn;
    tf::AssetRef<Transitions::Transition> _defaultTransitionOut;
    bool UseScreenSpaceCamera = false;
    tf::AssetRef<tf::Prefab> _screenSpaceCameraPrefab;
    tf::AssetRef<tf::Prefab> _uiFeedbackPrefab;

    tf::Event<Menu*> OnMenuEnabled;
    tf::Event<Menu*> OnMenuDisabled;

    template <class V> void Fields(V& v) {
        v("_persistent", _persistent); v("_menusPrefabs", _menusPrefabs); v("_menusTags", _menusTags);
        v("_defaultTransitionIn", _defaultTransitionIn); v("_defaultTransitionOut", _defaultTransitionOut);
        v("UseScreenSpaceCamera", UseScreenSpaceCamera); v("_screenSpaceCameraPrefab", _screenSpaceCameraPrefab);
        v("_uiFeedbackPrefab", _uiFeedbackPrefab);
    }
    TF_VISIT_FIELDS

    static bool Exists() { return Registered() != nullptr; }

    template <class T> static std::string GetMenuID() { return Menu::SimpleName(tf::TypeRegistry::FullNameOf<T>()); }

    std::vector<std::string> MenusTags() const;
    Transitions::Transition* DefaultTransitionIn() const { return _defaultTransitionIn.get(); }
    Transitions::Transition* DefaultTransitionOut() const { return _defaultTransitionOut.get(); }
    const std::map<std::string, tf::Ref<Menu>>& Menus() const { return menusInDictionnary; }
    std::vector<Menu*> MenusAsList() const;
    std::vector<Menu*> DisplayedMenus() const;
    std::vector<Menu*> ShownOrAlmostMenus() const;
    std::vector<Menu*> HiddenOrAlmostMenus() const;
    std::vector<Menu*> InInvisibleModeMenus() const;

    // Registers a template at run time (its menu is then created on demand like an authored one).
    void RegisterNewMenuPrefab(tf::AssetRef<tf::Prefab> prefab);
    tf::Prefab* GetMenuPrefab(const std::string& id) const;

    Menu* GetMenu(const std::string& name);
    Menu* LoadMenu(const std::string& name) { return GetMenu(name); }
    template <class T> T* GetMenu() {
        for (Menu* m : MenusAsList())
            if (auto* t = dynamic_cast<T*>(m)) return t;
        return CreateManagedMenu<T>();
    }
    template <class T> T* CreateManagedMenu() { return dynamic_cast<T*>(CreateManagedMenu(GetMenuID<T>())); }
    Menu* CreateManagedMenu(const std::string& id);

    void RegisterMenu(Menu* menu);
    void UnloadMenu(Menu* menu);
    template <class T> void UnloadMenu() { UnloadMenu(Find(GetMenuID<T>())); }
    void UnloadAllManagedMenus();
    template <class T> void HideThenUnload() { HideThenUnload(GetMenuID<T>()); }
    void HideThenUnload(const std::string& id);

    std::vector<Menu*> MenusWithTag(const std::string& tag) const;
    std::vector<Menu*> MenusWithTag(const std::vector<std::string>& tags) const;

    void HideAllMenusImmediately();
    void HideAllMenus(std::function<void()> callback);

    bool InvisibleMode() const { return _invisibleMode; }
    void SetInvisibleMode(bool value);

    void ClearMenusSequence();
    void AddInSequence(Menu* menu);
    template <class T> void AddInSequence() { AddInSequence(GetMenuID<T>()); }
    void AddInSequence(const std::string& id);
    void PlayMenusSequence() { ShowNextMenuInSequence(); }
    void ShowNextMenuInSequence();

    void PlayTransition(Menu& menu, tf::Routine routine);
    void StopTransition(Menu& menu);
    // Called by a transition routine as it ends: forgets it without stopping it.
    void TransitionEnded(Menu& menu);
    bool HasRunningTransition(Menu& menu) const;

    ::MorvalenTools::MenuManager::ScreenSpaceCamera* ScreenSpaceCamera();
    bool ScreenSpaceIsActive() const { return _screenSpaceMenusShowing > 0; }
    tf::Camera* ScreenSpaceCameraStackedIn() const { return _screenSpaceCameraStackedIn.get(); }

    void MenuWasEnabled(Menu* menu);
    void MenuWasDisabled(Menu* menu);
    void OnFeedbackAdded();
    void OnFeedbackRemoved();

    void LogMenuPrefabs(bool addRegistered) const;

    Menu* Find(const std::string& id) const;

    void Awake() override;

private:
    void TryStack();
    void CountUp();
    void CountDown();

    std::vector<tf::AssetRef<tf::Prefab>> _registeredMenusPrefabs;
    std::unordered_map<std::string, tf::Prefab*> _menusPrefabsDictionary;
    int _screenSpaceMenusShowing = 0;
    tf::Ref<::MorvalenTools::MenuManager::ScreenSpaceCamera> m_screenSpaceCamera;
    tf::Ref<tf::Camera> _screenSpaceCameraStackedIn;
    std::map<std::string, tf::Ref<Menu>> menusInDictionnary;
    std::vector<tf::Ref<Menu>> menusInList;
    bool _invisibleMode = false;
    std::unordered_map<const Menu*, tf::RoutineHandle> _transitioners;
    std::unique_ptr<std::vector<tf::Ref<Menu>>> _sequence;
};

}  // namespace MorvalenTools::Menus
