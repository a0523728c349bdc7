/*
 * Drives one menu through its states. The Show and Hide overloads pick a transition and pass it to
 * StartShow or StartHide, which set the state, run the hooks and events, and finish in a callback
 * once the transition has played. With no transition to be found, the immediate variants do the
 * same work inside the call. MenuManager supplies default transitions and the shared camera, hears
 * about enabling and disabling, and destroys transient menus after they hide; the code tolerates
 * there being no manager.
 */
#include "MorvalenTools/MenuManager/Menu.h"

#include "MorvalenTools/MenuManager/MenuManager.h"
#include "MorvalenTools/MenuManager/ScreenSpaceCamera.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"

#include <set>

namespace MorvalenTools::Menus {

TF_REGISTER_TYPE(Body, "Body", "MorvalenTools.Menus.Body");
TF_REGISTER_TYPE(MenuVisibility, "MenuVisibility", "MorvalenTools.Menus.MenuVisibility");
TF_REGISTER_TYPE(Menu, "Menu", "MorvalenTools.Menus.Menu");

namespace {
// A function-local static is built on first call, so recording a type works however early it
// registers. The transparent comparator lets IsMenuType search by string_view without building a
// string.
std::set<std::string, std::less<>>& MenuTypes() {
    static std::set<std::string, std::less<>> types;
    return types;
}
}  // namespace

void Menu::RecordMenuType(const std::string& name) { MenuTypes().insert(name); }
bool Menu::IsMenuType(std::string_view nameInFiles) { return MenuTypes().contains(nameInFiles); }

Menu* MenuVisibility::menu() {
    if (!_menu) _menu = GetComponent<Menu>();
    return _menu.get();
}

std::string Menu::SimpleName(std::string_view fullName) {
    const std::size_t dot = fullName.rfind('.');
    return std::string(dot == std::string_view::npos ? fullName : fullName.substr(dot + 1));
}

// typeid(*this) yields the dynamic class, so a derived menu gets its own ID rather than "Menu".
std::string Menu::ID() const { return SimpleName(tf::TypeRegistry::FullName(typeid(*this))); }

void Menu::SetInvisibleMode(bool value) {
    if (invisibleMode == value) return;
    invisibleMode = value;
    if (tf::CanvasGroup* group = basics.OverrideCanvasGroup.get()) group->alpha = value ? 0.f : 1.f;
}

MenuVisibility* Menu::GetMenuVisibility() {
    // The flag also remembers a failed lookup, so a menu without the component does not search
    // again.
    if (!visibilityLooked_) {
        visibilityLooked_ = true;
        _menuVisibility = GetComponent<MenuVisibility>();
    }
    return _menuVisibility.get();
}

bool Menu::InInvisibleList() {
    MenuVisibility* v = GetMenuVisibility();
    return v && v->InInvisibleList;
}

tf::Canvas* Menu::Canvas() {
    if (!m_canvas) m_canvas = GetComponent<tf::Canvas>();
    return m_canvas.get();
}

tf::RenderMode Menu::RenderMode() {
    tf::Canvas* c = Canvas();
    return c ? c->renderMode() : tf::RenderMode::ScreenSpaceOverlay;
}

void Menu::Initialize() {
    tf::Canvas* canvas = Canvas();
    MenuManager* manager = MenuManager::Instance();
    // A world camera that is already set is kept.
    if (canvas && manager && manager->UseScreenSpaceCamera && !canvas->worldCamera()) {
        if (auto* ssc = manager->ScreenSpaceCamera()) canvas->SetWorldCamera(ssc->GetCamera());
    }
    if (basics.ShowAtStart) {
        ShowImmediately(nullptr, false);
    } else {
        // A menu that starts hidden goes straight to Hidden; no hide hook or event runs, as it was
        // never shown.
        state = States::Hidden;
        gameObject()->SetActive(false);
    }
}

// The argument wins, then the menu's own transition, then the manager's default. Null tells the
// caller to show without animation.
Transitions::Transition* Menu::TransitionInFor(Transitions::Transition* given) const {
    if (given) return given;
    if (auto* t = basics.TransitionIn.get()) return t;
    MenuManager* manager = MenuManager::Instance();
    return manager ? manager->DefaultTransitionIn() : nullptr;
}

Transitions::Transition* Menu::TransitionOutFor(Transitions::Transition* given) const {
    if (given) return given;
    if (auto* t = basics.TransitionOut.get()) return t;
    MenuManager* manager = MenuManager::Instance();
    return manager ? manager->DefaultTransitionOut() : nullptr;
}

void Menu::Show() {
    if (IsShownOrAlmost()) return;
    Transitions::Transition* transition = TransitionInFor(nullptr);
    if (!transition) {
        ShowImmediately(nullptr, false);
        return;
    }
    StartShow(*transition, nullptr);
}

void Menu::Show(std::function<void()> onHide) {
    if (IsShownOrAlmost()) return;
    // Stored before Show() so that a hook which hides the menu during the show still finds it. A
    // menu already shown or showing has returned above and keeps its earlier callback.
    _onHide = std::move(onHide);
    Show();
}

void Menu::Show(std::function<void()> callback, bool closeShownMenus, Transitions::Transition* transition) {
    // Hiding comes before the state checks: if this menu is itself registered and shown, it is
    // hidden with the rest and then shown again.
    if (closeShownMenus) {
        if (MenuManager* manager = MenuManager::Instance()) manager->HideAllMenus(nullptr);
    }
    if (state == States::Show) return;
    if (state == States::Shown) {
        if (callback) callback();
        return;
    }
    Transitions::Transition* chosen = TransitionInFor(transition);
    if (!chosen) {
        ShowImmediately(std::move(callback), false);
        return;
    }
    StartShow(*chosen, std::move(callback));
}

void Menu::StartShow(Transitions::Transition& transition, std::function<void()> callback) {
    // The state changes before activation and the hooks, so code they run sees Show, and a nested
    // Show() returns at once.
    state = States::Show;
    gameObject()->SetActive(true);
    OnShowStart();
    events.OnShowStart.Invoke();
    // The transition may end after the menu is gone, so the callback holds a Ref and tests it
    // before touching the menu.
    tf::Ref<Menu> self(this);
    transition.Play(*this, [self, callback = std::move(callback)] {
        Menu* m = self.get();
        if (!m) return;
        m->state = States::Shown;
        if (callback) callback();
        m->OnShowEnd();
        m->events.OnShowEnd.Invoke();
    });
}

void Menu::ShowImmediately(std::function<void()> callback, bool closeShownMenus) {
    if (closeShownMenus) {
        if (MenuManager* manager = MenuManager::Instance()) manager->HideAllMenusImmediately();
    }
    state = States::Shown;
    gameObject()->SetActive(true);
    OnShowStart();
    events.OnShowStart.Invoke();
    if (callback) callback();
    OnShowEnd();
    events.OnShowEnd.Invoke();
}

void Menu::RunOnHide() {
    if (!_onHide) return;
    // Moved out and cleared before the call, so the callback runs once per hide and may store a
    // new one through Show without it being wiped afterwards.
    std::function<void()> onHide = std::move(_onHide);
    _onHide = nullptr;
    onHide();
}

void Menu::UnloadIfTransient() {
    if (basics.InstanceMode != EMenuInstanceMode::Transient) return;
    if (MenuManager* manager = MenuManager::Instance()) manager->UnloadMenu(this);
}

void Menu::Hide() {
    if (IsHiddenOrAlmost()) return;
    Transitions::Transition* transition = TransitionOutFor(nullptr);
    if (!transition) {
        HideImmediately(nullptr);
        return;
    }
    StartHide(*transition, nullptr);
}

void Menu::Hide(std::function<void()> callback, Transitions::Transition* transition) {
    if (state == States::Hide) return;
    if (state == States::Hidden) {
        if (callback) callback();
        return;
    }
    Transitions::Transition* chosen = TransitionOutFor(transition);
    if (!chosen) {
        HideImmediately(std::move(callback));
        return;
    }
    StartHide(*chosen, std::move(callback));
}

void Menu::StartHide(Transitions::Transition& transition, std::function<void()> callback) {
    state = States::Hide;
    // Runs as hiding starts, not when it ends, so whatever the callback shows overlaps this menu's
    // exit transition.
    RunOnHide();
    OnHideStart();
    events.OnHideStart.Invoke();
    tf::Ref<Menu> self(this);
    // The asset outlives the menu's use of it; SetToFrom readies the body for the next show.
    transition.Play(*this, [self, &transition, callback = std::move(callback)] {
        Menu* m = self.get();
        if (!m) return;
        // Cleanup precedes notification: hooks, events and the callback all see a hidden, inactive
        // menu. Unloading comes last because it asks for the object's destruction.
        m->state = States::Hidden;
        m->gameObject()->SetActive(false);
        transition.SetToFrom(*m);
        m->OnHideEnd();
        m->events.OnHideEnd.Invoke();
        if (callback) callback();
        m->UnloadIfTransient();
    });
}

void Menu::HideImmediately(std::function<void()> callback) {
    // Unlike StartHide, the state is already Hidden when the onHide callback and OnHideStart run.
    state = States::Hidden;
    gameObject()->SetActive(false);
    RunOnHide();
    OnHideStart();
    events.OnHideStart.Invoke();
    OnHideEnd();
    events.OnHideEnd.Invoke();
    if (callback) callback();
    UnloadIfTransient();
}

void Menu::OnEnable() {
    // Outside play mode nothing is reported to the manager.
    if (!tf::Application::isPlaying()) return;
    MenuManager* manager = MenuManager::Instance();
    if (!manager) return;
    tf::Canvas* canvas = Canvas();
    if (canvas && manager->UseScreenSpaceCamera && !canvas->worldCamera()) {
        if (auto* ssc = manager->ScreenSpaceCamera()) canvas->SetWorldCamera(ssc->GetCamera());
    }
    manager->MenuWasEnabled(this);
}

void Menu::OnDisable() {
    if (MenuManager* manager = MenuManager::Instance()) manager->MenuWasDisabled(this);
}

}  // namespace MorvalenTools::Menus
