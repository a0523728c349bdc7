// DebugPanel: the in-game panel of developer controls, on Dear ImGui, drawn over everything through the
// render device and driven by the same touches as the game. Development builds attach it at start-up;
// release builds only with --debug-panel. F1 or a three-finger tap opens and closes it.
//
//   DebugPanel::Attach(loop);                                   // once, after the renderer has started
//   DebugToken t = Debug::AddSlider("Combat", "Speed", &speed, 0, 3, this);   // one line per control
//   Debug::AddButton("Puzzle", "Solve", [] { ... }, this);
//   Debug::RemoveOwner(this);                                   // or Debug::Remove(t)
//
// Game systems add their own sections the same way; the level flow's "Level" section (select, win,
// lose) is one such: Debug::AddButton("Level", "Win level", [this] { Win(); }, this).
//
// The Debug:: functions do nothing (and return 0) when no panel is attached, so systems register
// unconditionally. Controls are grouped into sections by title, in registration order; a section goes
// when its last control does. A finger that touches the open panel belongs to it until it lifts:
// Input::IsPointerOverUI answers true for it, so the game never sees it.
//
// While closed the panel only watches for the three-finger tap: it builds and draws nothing. Widgets
// run in the poll phase, right after the frame's touches, so their actions land before the frame's
// updates; the draw happens on the pipeline's screenOverlay, after every camera.
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ImGuiContext;

namespace tf {

class DebugInspector;
class InputSystem;
class GameObject;
class Texture2D;

using DebugToken = std::uint64_t;

enum class DebugControl { Counter, Text, Slider, Toggle, Color, Vector, Button, Custom };

class DebugPanel final : public EngineService {
public:
    // Whether this build attaches the panel without being asked.
#ifdef NDEBUG
    static constexpr bool kInDevelopmentBuild = false;
#else
    static constexpr bool kInDevelopmentBuild = true;
#endif

    DebugPanel();
    ~DebugPanel() override;

    // Creates the panel for this engine run (once; later calls return it) and hooks it to the loop's
    // input and to the render pipeline.
    static DebugPanel& Attach(EngineLoop& loop);
    // The running engine's panel, or nullptr when none was attached.
    static DebugPanel* Instance() { return instance_; }

    bool IsOpen() const { return open_; }
    void SetOpen(bool open);
    void Toggle() { SetOpen(!open_); }

    // ---- registration ----
    DebugToken AddCounter(std::string_view section, std::string_view label, std::function<double()> value,
                          const void* owner = nullptr);
    DebugToken AddText(std::string_view section, std::string_view label, std::function<std::string()> value,
                       const void* owner = nullptr);
    DebugToken AddSlider(std::string_view section, std::string_view label, float* value, float min, float max,
                         const void* owner = nullptr);
    // Whole numbers only, kept within [min, max].
    DebugToken AddSlider(std::string_view section, std::string_view label, int* value, int min, int max,
                         const void* owner = nullptr);
    DebugToken AddSlider(std::string_view section, std::string_view label, std::function<float()> get,
                         std::function<void(float)> set, float min, float max, const void* owner = nullptr);
    DebugToken AddToggle(std::string_view section, std::string_view label, bool* value, const void* owner = nullptr);
    DebugToken AddToggle(std::string_view section, std::string_view label, std::function<bool()> get,
                         std::function<void(bool)> set, const void* owner = nullptr);
    DebugToken AddColor(std::string_view section, std::string_view label, Color* value, const void* owner = nullptr);
    DebugToken AddVector(std::string_view section, std::string_view label, Vector3* value, const void* owner = nullptr);
    DebugToken AddButton(std::string_view section, std::string_view label, std::function<void()> onPress,
                         const void* owner = nullptr);
    // Free-form ImGui calls inside the section.
    DebugToken AddCustom(std::string_view section, std::string_view label, std::function<void()> draw,
                         const void* owner = nullptr);

    // False when the token is unknown (already removed).
    bool Remove(DebugToken token);
    // Removes every control the owner registered; returns how many.
    int RemoveOwner(const void* owner);

    struct Control {
        DebugToken token = 0;
        DebugControl kind = DebugControl::Button;
        std::string label;
        const void* owner = nullptr;
        std::function<void()> draw;      // the ImGui calls
        std::function<void()> activate;  // buttons: what a press does
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // its last item's rectangle (pixels, origin at the top left)
        std::int64_t drawnFrame = -1;        // the panel frame it was last drawn in
    };
    struct Section {
        std::string title;
        std::vector<Control> controls;
        int unfold = -1;  // a requested fold state, applied on the next frame (-1: none)
    };
    const std::vector<Section>& sections() const { return sections_; }
    const Section* FindSection(std::string_view title) const;

    // Opens or folds a section's header from code (as a tap on it would).
    void UnfoldSection(std::string_view title, bool open);
    // Presses a button as a tap would (scripts, tests); false when the section has no such button.
    bool Press(std::string_view section, std::string_view label);

    // Screen point (origin at the bottom left, as touches) of the middle of a control drawn in the
    // panel's latest frame; nothing when it is not on screen (panel closed, section folded).
    std::optional<Vector2> ControlCenter(DebugToken token) const;

    // ---- input ----
    // True while the panel is open and the finger touches one of its windows (or went down on one).
    bool IsOverPanel(int fingerId) const;
    // True while the panel is open and the screen point (origin at the bottom left) is on one of its windows.
    bool ContainsPoint(Vector2 screen) const;

    // ---- inspector ----
    // With "Pick with a tap" on, a tap on the game selects the object whose collider is under it; the
    // tap is the panel's.
    void Select(GameObject* object);
    GameObject* selected() const;

    // Pixel size of the panel's text (by the screen's dpi).
    float fontSize() const { return fontSize_; }

private:
    void Hook(EngineLoop& loop);
    void Unhook();
    void OnPolled();
    void WithholdOwnFingers(InputSystem& input);
    void WatchToggleGesture();
    void FeedPointer();
    void Pick(Vector2 screen);
    void BuildFrame();
    void Draw();
    void MakeContext();
    void RegisterBuiltIns();
    DebugToken Add(std::string_view section, std::string_view label, DebugControl kind, const void* owner,
                   std::function<void()> draw, std::function<void()> activate = {});
    bool IsConsumed(int fingerId) const;

    static inline DebugPanel* instance_ = nullptr;

    struct Rect4 {
        float x0, y0, x1, y1;  // pixels, origin at the top left
    };
    struct Graph;

    EngineLoop* loop_ = nullptr;
    EventToken pollToken_ = 0, overlayToken_ = 0, keyToken_ = 0, uiCheckToken_ = 0;
    ImGuiContext* context_ = nullptr;
    std::shared_ptr<Texture2D> fontTexture_;
    bool open_ = false;
    bool toggleRequested_ = false;
    bool colliderOutlines_ = false;  // drawn over the scene, open or closed
    bool picking_ = false;           // a tap on the game selects the object under it
    int outlined_ = 0;
    float fontSize_ = 13;
    std::int64_t frames_ = 0;  // panel frames built
    float scale_ = 1;

    std::vector<Section> sections_;
    DebugToken nextToken_ = 0;

    int pointerFinger_ = -1;        // the finger driving the panel's pointer
    bool pointerOnPanel_ = false;   // it went down on a panel window
    bool pointerReleased_ = false;  // it lifted this frame: the release is fed, then the pointer goes
    std::vector<int> consumed_;     // fingers of the opening gesture, until they lift
    std::vector<int> owned_;        // this frame's fingers taken from the game (reused)
    std::vector<Rect4> windows_;    // the panel's windows this frame

    std::unique_ptr<Graph> graph_;
    std::unique_ptr<DebugInspector> inspector_;

    // Reused every frame, so a steady frame allocates nothing.
    std::vector<OverlayCommand> commands_;
    std::vector<std::shared_ptr<std::function<void()>>> pending_;  // buttons pressed this frame
};

// One-line registration against the running panel; no-ops returning 0 when there is none.
namespace Debug {
DebugToken AddCounter(std::string_view section, std::string_view label, std::function<double()> value,
                      const void* owner = nullptr);
DebugToken AddText(std::string_view section, std::string_view label, std::function<std::string()> value,
                   const void* owner = nullptr);
DebugToken AddSlider(std::string_view section, std::string_view label, float* value, float min, float max,
                     const void* owner = nullptr);
DebugToken AddToggle(std::string_view section, std::string_view label, bool* value, const void* owner = nullptr);
DebugToken AddColor(std::string_view section, std::string_view label, Color* value, const void* owner = nullptr);
DebugToken AddVector(std::string_view section, std::string_view label, Vector3* value, const void* owner = nullptr);
DebugToken AddButton(std::string_view section, std::string_view label, std::function<void()> onPress,
                     const void* owner = nullptr);
DebugToken AddCustom(std::string_view section, std::string_view label, std::function<void()> draw,
                     const void* owner = nullptr);
void Remove(DebugToken token);
void RemoveOwner(const void* owner);
}  // namespace Debug

}  // namespace tf
