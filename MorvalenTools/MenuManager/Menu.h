// Menu: one screen of the interface, a canvas whose Body is shown and hidden, with or without an
// animated transition. The manager registers it (Initialize) and owns its object; derived menus
// override the four hooks.
//   menu->Show([] { /* runs once, when the menu next starts hiding */ });
//   menu->Show(onShown, /*closeShownMenus=*/true, nullptr);
//   menu->Hide(onHidden, nullptr);   menu->HideImmediately(nullptr);
// States: NotInit -> Hidden/Shown at registration; Show and Hide while a transition runs.
#pragma once

#include "engine/core/Event.h"
#include "engine/assets/AssetRef.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "MorvalenTools/menus/transitions/Transition.h"

#include <functional>
#include <string>
#include <string_view>

namespace MorvalenTools::Menus {

class Menu;

enum class EMenuInstanceMode { Persistent = 0, Transient = 1, Managed = 2 };

// The part of a menu that transitions move, scale and fade.
class Body final : public tf::Behaviour {
public:
    tf::Ref<tf::RectTransform> rectTransform;
    tf::Ref<tf::CanvasGroup> canvasGroup;

    tf::RectTransform* RectTransform() const { return rectTransform.get(); }
    tf::CanvasGroup* CanvasGroup() const { return canvasGroup.get(); }

    template <class V> void Fields(V& v) { v("rectTransform", rectTransform); v("canvasGroup", canvasGroup); }
    TF_VISIT_FIELDS
};

// Marks a menu that takes part in invisible mode.
class MenuVisibility final : public tf::Behaviour {
public:
    bool InInvisibleList = true;
    Menu* menu();

    template <class V> void Fields(V& v) { v("InInvisibleList", InInvisibleList); }
    TF_VISIT_FIELDS

private:
    tf::Ref<Menu> _menu;
};

class Menu : public tf::Behaviour {
public:
    enum class States { NotInit = 0, Hidden = 1, Hide = 2, Shown = 3, Show = 4 };

    struct Basics {
        EMenuInstanceMode InstanceMode = EMenuInstanceMode::Persistent;
        tf::AssetRef<Transitions::Transition> TransitionIn;
        tf::AssetRef<Transitions::Transition> TransitionOut;
        bool ShowAtStart = false;
        tf::Ref<MorvalenTools::Menus::Body> Body;
        tf::Ref<tf::CanvasGroup> OverrideCanvasGroup;
        template <class V> void Fields(V& v) {
            v("InstanceMode", InstanceMode); v("TransitionIn", TransitionIn); v("TransitionOut", TransitionOut);
            v("ShowAtStart", ShowAtStart); v("Body", Body); v("OverrideCanvasGroup", OverrideCanvasGroup);
        }
    };

    struct Events {
        tf::Event<> OnShowStart, OnShowEnd, OnHideStart, OnHideEnd;
    };

    int Tags = -1;
    Basics basics;
    Events events;

    template <class V> void Fields(V& v) {
        v("Tags", Tags); v("basics", basics); v("invisibleMode", invisibleMode);
    }
    TF_VISIT_FIELDS

    // The simple name of a menu class (its name without namespaces): the key of the registry.
    static std::string SimpleName(std::string_view fullName);
    std::string ID() const;
    States State() const { return state; }
    bool IsDisplayed() const { return state == States::Hide || state == States::Shown || state == States::Show; }
    bool IsShownOrAlmost() const { return state == States::Shown || state == States::Show; }
    bool IsHiddenOrAlmost() const { return state == States::Hidden || state == States::Hide; }
    bool InvisibleMode() const { return invisibleMode; }
    void SetInvisibleMode(bool value);
    MenuVisibility* GetMenuVisibility();
    bool InInvisibleList();
    tf::Canvas* Canvas();
    tf::RenderMode RenderMode();
    MorvalenTools::Menus::Body* GetBody() const { return basics.Body.get(); }

    virtual void Initialize();

    // Every registered menu class records its name in files, so that templates can be told by type.
    template <class U> static void OnRegisterType(const tf::TypeInfo& info) { RecordMenuType(info.name); }
    static bool IsMenuType(std::string_view nameInFiles);

    void Show();
    void Show(std::function<void()> onHide);
    void Show(std::function<void()> callback, bool closeShownMenus, Transitions::Transition* transition);
    void ShowImmediately(std::function<void()> callback, bool closeShownMenus);
    void Hide();
    void Hide(std::function<void()> callback, Transitions::Transition* transition);
    void HideImmediately(std::function<void()> callback);

protected:
    virtual void OnShowStart() {}
    virtual void OnShowEnd() {}
    virtual void OnHideStart() {}
    virtual void OnHideEnd() {}

    void OnEnable() override;
    void OnDisable() override;

private:
    static void RecordMenuType(const std::string& name);
    Transitions::Transition* TransitionInFor(Transitions::Transition* given) const;
    Transitions::Transition* TransitionOutFor(Transitions::Transition* given) const;
    void StartShow(Transitions::Transition& transition, std::function<void()> callback);
    void StartHide(Transitions::Transition& transition, std::function<void()> callback);
    void RunOnHide();
    void UnloadIfTransient();

    States state = States::NotInit;
    bool invisibleMode = false;
    std::function<void()> _onHide;
    tf::Ref<tf::Canvas> m_canvas;
    tf::Ref<MenuVisibility> _menuVisibility;
    bool visibilityLooked_ = false;
};

}  // namespace MorvalenTools::Menus
