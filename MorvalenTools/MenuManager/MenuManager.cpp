/*
 * Keeps the live menus and the templates they are made from, both keyed by the simple name of the
 * menu class. Awake indexes the templates and registers the persistent menus found beneath the
 * manager; later requests look in the registry first and instantiate a template on a miss, and
 * RegisterMenu is the one place that adds to the registry. Timed transitions run as coroutines on
 * the manager, one per menu. Camera-space menus and UI feedbacks share one counter, which switches
 * the shared overlay camera on and off.
 */
#include "MorvalenTools/MenuManager/MenuManager.h"

#include "MorvalenTools/MenuManager/MasksUtility.h"
#include "MorvalenTools/MenuManager/MenuTags.h"
#include "MorvalenTools/MenuManager/ScreenSpaceCamera.h"
#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "engine/assets/Instantiate.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <fmt/format.h>

namespace MorvalenTools::Menus {

TF_REGISTER_TYPE(MenuManager, "MenuManager", "MorvalenTools.Menus.MenuManager");

namespace {

// The menu class a template's root carries, by its name in files; empty when it has none.
std::string TemplateMenuID(const tf::Prefab& prefab) {
    // Works on the template's serialized data, so the ID is known without instantiating the
    // prefab. The first component of a registered menu type decides.
    tf::JsonNode components = prefab.root().Find("components");
    for (std::size_t i = 0; i < components.size(); ++i) {
        std::string_view type = components[i].Find("$type").AsString();
        if (!Menu::IsMenuType(type)) continue;
        if (const tf::TypeInfo* info = tf::TypeRegistry::Find(type)) return Menu::SimpleName(info->fullName);
    }
    return {};
}

bool ContainsBit(int mask, int position) {
    // -1, the default of Menu::Tags, matches every position; it is tested first because all other
    // negative masks match none.
    if (mask == -1) return true;
    if (mask <= 0) return false;
    // MaskIndexes counts bits from one while positions count from zero, hence the minus one: mask
    // 6 gives {3, 2}, so positions 2 and 1 match and position 0 does not.
    for (int index : ::MorvalenTools::MenuManager::MasksUtility::MaskIndexes(mask))
        if (index - 1 == position) return true;
    return false;
}

}  // namespace

const std::vector<std::string>& MenuManager::DefaultMenusTags() {
    static const std::vector<std::string> tags{"Default"};
    return tags;
}

void MenuManager::Awake() {
    Singleton<MenuManager>::Awake();
    // An instance that is not the registered singleton stops here, so it neither indexes templates
    // nor registers menus.
    if (Registered() != this) return;
    if (_persistent) tf::DontDestroyOnLoad(gameObject());
    // Without an authored list the content's tags file (Resources/MenuTags.txt) names the bits.
    if (_menusTags.empty()) _menusTags = MenuTags::LoadFromContent();

    for (const auto& prefab : _menusPrefabs) {
        tf::Prefab* p = prefab.get();
        if (!p) continue;
        std::string id = TemplateMenuID(*p);
        if (id.empty()) continue;
        // emplace keeps the first template for an ID; a second one is reported and stays out of
        // the dictionary.
        if (!_menusPrefabsDictionary.emplace(id, p).second)
            tf::Log::Error(fmt::format("[MenuManager] Two menu prefabs for {}!", id));
    }

    for (Menu* menu : gameObject()->GetComponentsInChildren<Menu>(true)) {
        // Only persistent menus may be placed under the manager; a transient or managed one is
        // destroyed here and comes from its template on request.
        if (menu->basics.InstanceMode != EMenuInstanceMode::Persistent)
            tf::DestroyImmediate(menu->gameObject());
        else
            RegisterMenu(menu);
    }

    // The feedback layer draws with the screen-space camera and keeps it on while anything is alive;
    // without that camera it stays an overlay canvas above the menus.
    if (_uiFeedbackPrefab) {
        if (tf::GameObject* go = tf::Instantiate(_uiFeedbackPrefab, transform())) {
            go->SetName(UI_FEEDBACK_NAME);
            if (auto* feedback = go->GetComponent<Feedbacks::UiFeedback>()) {
                // Both events are connected before Initialize, so the counter misses nothing that
                // is added or removed from then on.
                feedback->FeedbackAdded.Add(this, &MenuManager::OnFeedbackAdded);
                feedback->FeedbackRemoved.Add(this, &MenuManager::OnFeedbackRemoved);
                if (UseScreenSpaceCamera)
                    if (auto* ssc = ScreenSpaceCamera()) feedback->Initialize(ssc->GetCamera());
            }
        }
    }

    // A manager that is not persistent belongs to the active scene, and is unloaded with it (and its
    // menus, which are its children).
    // One built with a scene that is still loading stays in it: that scene is about to become the
    // active one, and a single load is about to unload the one active now.
    if (!_persistent) {
        tf::Scene* active = tf::SceneManager::GetActiveScene();
        tf::Scene* own = gameObject()->scene();
        if (active && own != active && (!own || own->isLoaded())) tf::MoveGameObjectToScene(gameObject(), active);
    }
    LogMenuPrefabs(false);
}

std::vector<std::string> MenuManager::MenusTags() const {
    // The MenuTags instance wins even if its list is empty; the manager's own list comes next, and
    // the built-in default serves when neither is there.
    if (MenuTags* tags = MenuTags::Instance()) return tags->Tags;
    if (!_menusTags.empty()) return _menusTags;
    return DefaultMenusTags();
}

// Returns a fresh vector without the entries whose menu is gone, so callers can register or unload
// menus while they loop over it.
std::vector<Menu*> MenuManager::MenusAsList() const {
    std::vector<Menu*> out;
    out.reserve(menusInList.size());
    for (const auto& m : menusInList)
        if (m) out.push_back(m.get());
    return out;
}

namespace {
template <class P> std::vector<Menu*> Filter(const std::vector<Menu*>& menus, P pred) {
    std::vector<Menu*> out;
    for (Menu* m : menus)
        if (pred(m)) out.push_back(m);
    return out;
}
}  // namespace

// A menu in state Hide counts as displayed here and as almost hidden in HiddenOrAlmostMenus, so
// the two lists can overlap; a NotInit menu is in neither.
std::vector<Menu*> MenuManager::DisplayedMenus() const {
    return Filter(MenusAsList(), [](Menu* m) { return m->IsDisplayed(); });
}
std::vector<Menu*> MenuManager::ShownOrAlmostMenus() const {
    return Filter(MenusAsList(), [](Menu* m) { return m->IsShownOrAlmost(); });
}
std::vector<Menu*> MenuManager::HiddenOrAlmostMenus() const {
    return Filter(MenusAsList(), [](Menu* m) { return m->IsHiddenOrAlmost(); });
}
std::vector<Menu*> MenuManager::InInvisibleModeMenus() const {
    return Filter(MenusAsList(), [](Menu* m) { return m->InInvisibleList(); });
}

namespace {
// Each entry adds a space, the name and a comma, and the last comma is cut: A and B give " A, B".
// Callers rely on the leading space. Null entries are skipped, and an empty list gives an empty
// string.
std::string NameList(const std::vector<tf::AssetRef<tf::Prefab>>& prefabs) {
    std::string out;
    for (const auto& p : prefabs) {
        if (!p) continue;
        std::string name(p->root().Find("name").AsString());
        if (name.empty()) {
            name = p.path();
            if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
        }
        out += " " + name + ",";
    }
    if (!out.empty()) out.pop_back();
    return out;
}
}  // namespace

void MenuManager::RegisterNewMenuPrefab(tf::AssetRef<tf::Prefab> prefab) {
    tf::Prefab* p = prefab.get();
    if (!p) return;
    std::string id = TemplateMenuID(*p);
    if (id.empty()) return;
    // Drops NameList's leading space. The prefab is not null here, so the string has at least that
    // one character.
    const std::string name = NameList({prefab}).substr(1);
    // Compares prefab pointers, not IDs, so a different template for a known menu class passes
    // this test.
    auto known = [p](const std::vector<tf::AssetRef<tf::Prefab>>& list) {
        for (const auto& entry : list)
            if (entry.get() == p) return true;
        return false;
    };
    if (known(_menusPrefabs) || known(_registeredMenusPrefabs)) {
        tf::Log::Info("New menu prefab " + name + " is already registered!");
        return;
    }
    _registeredMenusPrefabs.push_back(std::move(prefab));
    // Unlike the emplace in Awake, this replaces an earlier template with the same ID. Later
    // creations use the new one, while a menu already registered stays as it is.
    _menusPrefabsDictionary[id] = p;
    tf::Log::Info("New menu prefab " + name + " registered successfully!");
}

tf::Prefab* MenuManager::GetMenuPrefab(const std::string& id) const {
    auto it = _menusPrefabsDictionary.find(id);
    return it == _menusPrefabsDictionary.end() ? nullptr : it->second;
}

Menu* MenuManager::Find(const std::string& id) const {
    auto it = menusInDictionnary.find(id);
    return it == menusInDictionnary.end() ? nullptr : it->second.get();
}

// Returns the registered menu, or builds one from its template. The result is null when there is
// no template or its instance has no Menu component.
Menu* MenuManager::GetMenu(const std::string& name) {
    if (Menu* m = Find(name)) return m;
    tf::Prefab* prefab = GetMenuPrefab(name);
    if (!prefab) {
        tf::Log::Error(fmt::format("Unable to find prefab to instantiate {}!", name));
        return nullptr;
    }
    tf::GameObject* go = tf::Instantiate(*prefab, transform());
    Menu* menu = go ? go->GetComponent<Menu>() : nullptr;
    if (!menu) return nullptr;
    go->SetName(name);
    RegisterMenu(menu);
    return menu;
}

// Takes the same path as GetMenu, but asking again for a menu that is not persistent also logs
// that nothing new was created.
Menu* MenuManager::CreateManagedMenu(const std::string& id) {
    if (Menu* existing = Find(id)) {
        if (existing->basics.InstanceMode != EMenuInstanceMode::Persistent)
            tf::Log::Info(fmt::format("Did not create {} as it was already instantiated!", id));
        return existing;
    }
    tf::Prefab* prefab = GetMenuPrefab(id);
    if (!prefab) {
        tf::Log::Error(fmt::format("Unable to find prefab for menu {}!", id));
        return nullptr;
    }
    tf::GameObject* go = tf::Instantiate(*prefab, transform());
    Menu* menu = go ? go->GetComponent<Menu>() : nullptr;
    if (!menu) return nullptr;
    go->SetName(id);
    RegisterMenu(menu);
    return menu;
}

void MenuManager::RegisterMenu(Menu* menu) {
    if (!menu) return;
    const std::string id = menu->ID();
    // The insertion doubles as the duplicate test: a second menu with the same ID is reported and
    // gets neither a list entry nor a call to Initialize.
    if (!menusInDictionnary.emplace(id, tf::Ref<Menu>(menu)).second) {
        tf::Log::Error(fmt::format("[MenuManager] {} is already registered!", id));
        return;
    }
    menusInList.emplace_back(menu);
    if (auto* rect = tf::RectTransform::Of(menu->gameObject())) rect->SetAnchoredPosition({0, 0});
    // Runs last, so a menu that queries the manager from Initialize already finds itself
    // registered.
    menu->Initialize();
}

void MenuManager::UnloadMenu(Menu* menu) {
    if (!menu) return;
    auto it = menusInDictionnary.find(menu->ID());
    // The entry may belong to another object with the same ID; then the given menu is not the
    // registered one and is left alone.
    if (it == menusInDictionnary.end() || it->second.get() != menu) return;
    menusInDictionnary.erase(it);
    // Also sweeps out entries whose menu is already gone.
    std::erase_if(menusInList, [menu](const tf::Ref<Menu>& m) { return m.get() == menu || !m; });
    // _transitioners is keyed by the menu's address, so the routine has to be stopped and
    // forgotten before the object is destroyed.
    StopTransition(*menu);
    tf::Destroy(menu->gameObject());
}

void MenuManager::UnloadAllManagedMenus() {
    // MenusAsList is a copy, which lets UnloadMenu erase from menusInList during the loop.
    for (Menu* m : MenusAsList())
        if (m->basics.InstanceMode == EMenuInstanceMode::Managed) UnloadMenu(m);
}

void MenuManager::HideThenUnload(const std::string& id) {
    Menu* menu = Find(id);
    if (!menu) {
        tf::Log::Error(fmt::format("Unable to find menu with type {}!", id));
        return;
    }
    switch (menu->basics.InstanceMode) {
    case EMenuInstanceMode::Transient:
        menu->Hide();
        break;
    case EMenuInstanceMode::Managed: {
        // The hide may end much later, so the callback holds a Ref instead of the raw pointer;
        // UnloadMenu returns at once if the Ref is empty by then.
        tf::Ref<Menu> ref(menu);
        menu->Hide([this, ref] { UnloadMenu(ref.get()); }, nullptr);
        break;
    }
    case EMenuInstanceMode::Persistent:
        // A persistent menu is still hidden, but it stays registered and the request is logged as
        // an error.
        menu->Hide();
        tf::Log::Error(fmt::format("Unable to unload {} as it is in persistent mode!", id));
        break;
    }
}

std::vector<Menu*> MenuManager::MenusWithTag(const std::string& tag) const {
    auto it = std::find(_menusTags.begin(), _menusTags.end(), tag);
    if (it == _menusTags.end()) {
        tf::Log::Error(fmt::format("Unable to find {} tag!", tag));
        return {};
    }
    // A tag's place in _menusTags is its zero-based bit: the third tag has position 2, which is
    // bit value 4.
    const int position = static_cast<int>(it - _menusTags.begin());
    return Filter(MenusAsList(), [position](Menu* m) { return ContainsBit(m->Tags, position); });
}

// A menu matches when it carries at least one of the tags. Unknown names are passed over silently
// as long as one name is known; with none known, the error is logged and the result is empty.
std::vector<Menu*> MenuManager::MenusWithTag(const std::vector<std::string>& tags) const {
    std::vector<int> positions;
    for (std::size_t i = 0; i < _menusTags.size(); ++i)
        if (std::find(tags.begin(), tags.end(), _menusTags[i]) != tags.end()) positions.push_back(static_cast<int>(i));
    if (positions.empty()) {
        tf::Log::Error(fmt::format("Unable to find {} tags!", fmt::join(tags, ", ")));
        return {};
    }
    return Filter(MenusAsList(), [&positions](Menu* m) {
        return std::any_of(positions.begin(), positions.end(), [m](int p) { return ContainsBit(m->Tags, p); });
    });
}

void MenuManager::HideAllMenusImmediately() {
    // Menus that are already hiding are not in this list, so their transitions run on.
    for (Menu* m : ShownOrAlmostMenus()) m->HideImmediately(nullptr);
}

void MenuManager::HideAllMenus(std::function<void()> callback) {
    std::vector<Menu*> shown = ShownOrAlmostMenus();
    struct Shared {
        int left;
        std::function<void()> callback;
    };
    // The counter holds the full number of menus before the first Hide, so a hide that completes
    // inside the call cannot run the callback early. With three menus it goes 3, 2, 1, 0, and the
    // callback runs at 0.
    auto shared = std::make_shared<Shared>(Shared{static_cast<int>(shown.size()), std::move(callback)});
    for (Menu* m : shown) {
        m->Hide(
            [shared] {
                if (--shared->left > 0 || !shared->callback) return;
                // Moved out and cleared before the call, so the shared state no longer holds the
                // callback while it runs and it cannot run twice.
                std::function<void()> cb = std::move(shared->callback);
                shared->callback = nullptr;
                cb();
            },
            nullptr);
    }
}

void MenuManager::SetInvisibleMode(bool value) {
    if (_invisibleMode == value) return;
    _invisibleMode = value;
    for (Menu* m : InInvisibleModeMenus()) m->SetInvisibleMode(value);
}

// Replacing the list also ends a sequence in progress: the callback of the menu on screen then
// finds nothing to show, unless new menus were added.
void MenuManager::ClearMenusSequence() { _sequence = std::make_unique<std::vector<tf::Ref<Menu>>>(); }

void MenuManager::AddInSequence(Menu* menu) {
    if (!_sequence) _sequence = std::make_unique<std::vector<tf::Ref<Menu>>>();
    _sequence->emplace_back(menu);
}

void MenuManager::AddInSequence(const std::string& id) {
    Menu* menu = Find(id);
    if (!menu) {
        tf::Log::Error(fmt::format("Unable to find menu named {}!", id));
        return;
    }
    AddInSequence(menu);
}

// Shows the front menu and passes itself as the callback for when that menu starts hiding. With A
// and B queued, the first call shows A and leaves {B}; A's hiding then shows B without a callback,
// since nothing follows it.
void MenuManager::ShowNextMenuInSequence() {
    if (!_sequence || _sequence->empty()) return;
    Menu* first = _sequence->front().get();
    const bool more = _sequence->size() >= 2;
    // Removed before Show, because the callback enters this method again and must find the next
    // menu in front.
    _sequence->erase(_sequence->begin());
    if (!first) return;
    if (more)
        first->Show([this] { ShowNextMenuInSequence(); });
    else
        first->Show();
}

void MenuManager::PlayTransition(Menu& menu, tf::Routine routine) {
    // The previous routine has to stop before the new one starts, or both would drive the same
    // menu.
    StopTransition(menu);
    tf::RoutineHandle handle = StartCoroutine(std::move(routine));
    // A routine that ended inside the call (duration 0) must not shadow one its end callback started.
    if (tf::Routines::IsRunning(handle)) _transitioners[&menu] = handle;
}

void MenuManager::StopTransition(Menu& menu) {
    auto it = _transitioners.find(&menu);
    if (it == _transitioners.end()) return;
    // The handle is copied because erase invalidates the iterator.
    tf::RoutineHandle handle = it->second;
    _transitioners.erase(it);
    StopCoroutine(handle);
}

void MenuManager::TransitionEnded(Menu& menu) { _transitioners.erase(&menu); }

bool MenuManager::HasRunningTransition(Menu& menu) const {
    auto it = _transitioners.find(&menu);
    // The routine itself is asked too, so an entry whose routine has finished does not count as
    // running.
    return it != _transitioners.end() && tf::Routines::IsRunning(it->second);
}

::MorvalenTools::MenuManager::ScreenSpaceCamera* MenuManager::ScreenSpaceCamera() {
    using SSC = ::MorvalenTools::MenuManager::ScreenSpaceCamera;
    if (!UseScreenSpaceCamera) return nullptr;
    if (!m_screenSpaceCamera) {
        // A camera that already exists is preferred to a new one from the template.
        if (SSC::Exists()) {
            m_screenSpaceCamera = SSC::Instance();
        } else if (tf::Prefab* prefab = _screenSpaceCameraPrefab.get()) {
            tf::GameObject* go = tf::Instantiate(*prefab);
            if (go) {
                std::string name = go->name();
                if (auto pos = name.find(CLONE); pos != std::string::npos) name.erase(pos, std::string_view(CLONE).size());
                go->SetName(name);
                m_screenSpaceCamera = go->GetComponent<SSC>();
                TryStack();
                // A newly created camera starts enabled only if something is already counted.
                // CountUp raises the count before it asks for the camera, so one created from
                // there comes up enabled.
                if (m_screenSpaceCamera && m_screenSpaceCamera->GetCamera())
                    m_screenSpaceCamera->GetCamera()->SetEnabled(_screenSpaceMenusShowing > 0);
            }
        }
    }
    // Stacking is retried on each call until a base camera is found, and again once the camera it
    // was stacked in is gone.
    if (m_screenSpaceCamera && !_screenSpaceCameraStackedIn) TryStack();
    return m_screenSpaceCamera.get();
}

void MenuManager::TryStack() {
    if (!m_screenSpaceCamera) return;
    tf::Camera* overlay = m_screenSpaceCamera->GetCamera();
    if (!overlay) return;
    tf::Camera* base = tf::Camera::main();
    // The overlay may itself be the main camera and cannot be stacked on itself; the search below
    // then takes the first other camera of type Base.
    if (base == overlay) base = nullptr;
    if (!base) {
        for (tf::Camera* c : tf::FindObjectsOfType<tf::Camera>())
            if (c != overlay && c->renderType() == tf::CameraRenderType::Base) {
                base = c;
                break;
            }
    }
    // _screenSpaceCameraStackedIn stays empty, which makes the next ScreenSpaceCamera call try
    // again.
    if (!base) return;
    // Guards against a second entry for the same overlay in the base camera's stack.
    if (!base->StackContains(overlay)) {
        m_screenSpaceCamera->SetOverlay();
        base->cameraStack().emplace_back(overlay);
    }
    _screenSpaceCameraStackedIn = base;
}

void MenuManager::CountUp() {
    // Counted even when UseScreenSpaceCamera is off, so that ScreenSpaceIsActive still answers and
    // CountDown has its counterpart.
    ++_screenSpaceMenusShowing;
    if (!UseScreenSpaceCamera) return;
    if (auto* ssc = ScreenSpaceCamera())
        if (tf::Camera* c = ssc->GetCamera(); c && _screenSpaceMenusShowing > 0) c->SetEnabled(true);
}

void MenuManager::CountDown() {
    --_screenSpaceMenusShowing;
    // Reads the member instead of calling ScreenSpaceCamera(), so counting down never creates a
    // camera.
    if (!UseScreenSpaceCamera || !m_screenSpaceCamera) return;
    if (tf::Camera* c = m_screenSpaceCamera->GetCamera(); c && _screenSpaceMenusShowing <= 0) c->SetEnabled(false);
}

void MenuManager::MenuWasEnabled(Menu* menu) {
    // Counting comes before the event, so listeners see ScreenSpaceIsActive already updated.
    if (menu && menu->RenderMode() == tf::RenderMode::ScreenSpaceCamera) CountUp();
    OnMenuEnabled.Invoke(menu);
}

void MenuManager::MenuWasDisabled(Menu* menu) {
    // Only menus that counted themselves in count themselves out.
    if (menu && menu->RenderMode() == tf::RenderMode::ScreenSpaceCamera) CountDown();
    OnMenuDisabled.Invoke(menu);
}

// A feedback weighs as much as a camera-space menu: one of each makes 2, and closing the menu
// leaves 1, so the camera stays on for the feedback.
void MenuManager::OnFeedbackAdded() { CountUp(); }
void MenuManager::OnFeedbackRemoved() { CountDown(); }


void MenuManager::LogMenuPrefabs(bool addRegistered) const {
    tf::Log::Info("MenuManager uses menus :" + NameList(_menusPrefabs));
    if (!addRegistered) return;
    std::string registered = NameList(_registeredMenusPrefabs);
    // The None for an empty list brings its own leading space, as NameList does for names.
    tf::Log::Info("Registered Menu prefabs :" + (registered.empty() ? std::string(" None") : registered));
}

}  // namespace MorvalenTools::Menus
