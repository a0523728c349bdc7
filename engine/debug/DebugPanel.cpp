/*
 * Turns registered controls into Dear ImGui widgets, touches into ImGui's mouse and ImGui's output
 * into overlay draws. Attach makes a private ImGui context, hooks the panel to the loop and
 * registers the built-in sections. At each poll OnPolled settles the toggle gesture, feeds one
 * finger to ImGui, builds the frame and then withholds the panel's fingers from the game; Draw
 * submits the finished draw data later, from the pipeline's overlay event. Touches count y from
 * the bottom and ImGui from the top, so y is flipped wherever the two meet.
 */
#include "engine/debug/DebugPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/debug/ColliderOutlines.h"
#include "engine/debug/DebugInspector.h"
#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture2D.h"

#include <imgui.h>
#include <fmt/format.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>

namespace tf {

// Draw passes ImGui's vertex buffer to the render device by a cast, without copying. If either
// struct changes its layout, the build stops here instead of the panel drawing garbage.
static_assert(sizeof(ImDrawVert) == sizeof(OverlayVertex));
static_assert(offsetof(ImDrawVert, pos) == offsetof(OverlayVertex, position));
static_assert(offsetof(ImDrawVert, uv) == offsetof(OverlayVertex, uv));
static_assert(offsetof(ImDrawVert, col) == offsetof(OverlayVertex, color));
// The index array is handed over as it is too, so building ImGui with 32-bit indices fails here.
static_assert(sizeof(ImDrawIdx) == sizeof(std::uint16_t));

// Frame times of the last seconds, for the graph.
struct DebugPanel::Graph {
    // About two seconds at 60 frames per second.
    static constexpr int kSamples = 120;
    std::array<float, kSamples> ms{};
    // The slot written next. Once the ring is full it is also the oldest sample, which is why the
    // graph's plot starts there.
    int next = 0;
    int count = 0;
    // Fills the slots from 0 up, then overwrites the oldest: the 120th push brings next back to 0,
    // and the 121st replaces ms[0] while count stays at 120.
    void Push(float value) {
        ms[static_cast<std::size_t>(next)] = value;
        next = (next + 1) % kSamples;
        count = std::min(count + 1, kSamples);
    }
    // A mean does not depend on order, so the first count slots are summed wherever the ring
    // stands. Returns 0 while empty, which the caller must check before dividing by it.
    float Average() const {
        if (count == 0) return 0;
        float sum = 0;
        for (int i = 0; i < count; ++i) sum += ms[static_cast<std::size_t>(i)];
        return sum / static_cast<float>(count);
    }
};

// Graph and DebugInspector are only declared in the header, so the constructor and destructor have
// to be defined here, where both types are complete for their unique_ptrs. The reserved sizes are
// starting capacities, not limits.
DebugPanel::DebugPanel() : graph_(std::make_unique<Graph>()), inspector_(std::make_unique<DebugInspector>()) {
    consumed_.reserve(8);
    owned_.reserve(8);
    windows_.reserve(16);
    commands_.reserve(64);
}

DebugPanel::~DebugPanel() {
    // First, because every hooked callback captures this and would otherwise be called on a dead
    // panel.
    Unhook();
    if (context_) ImGui::DestroyContext(context_);
    if (instance_ == this) instance_ = nullptr;
}

DebugPanel& DebugPanel::Attach(EngineLoop& loop) {
    // A second call returns before anything is hooked or registered, so no callback or built-in
    // control is doubled.
    if (auto* existing = loop.Find<DebugPanel>()) return *existing;
    // Input and the pipeline are modules of every run, made before this one, so they outlive it.
    DebugPanel& panel = loop.Add<DebugPanel>();
    instance_ = &panel;
    // The context comes before the hooks, since the poll and draw callbacks both switch to it.
    panel.MakeContext();
    panel.Hook(loop);
    panel.RegisterBuiltIns();
    return panel;
}

void DebugPanel::Hook(EngineLoop& loop) {
    loop_ = &loop;
    // Dereferenced unchecked, as is the pipeline below: both must already be in the loop when
    // Attach is called.
    InputSystem& input = *loop.Find<InputSystem>();
    pollToken_ = input.polled().Add([this] { OnPolled(); });
    uiCheckToken_ = input.AddOverUiCheck([this](int finger) { return IsOverPanel(finger); });
    overlayToken_ = loop.Find<RenderPipeline>()->screenOverlay.Add([this] { Draw(); });
    // Only notes the request. The next poll applies it in WatchToggleGesture, at the same point as
    // the three-finger tap.
    keyToken_ = loop.platform().debugPanelRequested.Add([this] { toggleRequested_ = true; });
}

void DebugPanel::Unhook() {
    // Nothing was hooked, or it has been unhooked already.
    if (!loop_) return;
    // Services are torn down in reverse order of creation, so input and the pipeline may still be here.
    if (auto* input = loop_->Find<InputSystem>()) {
        input->polled().Remove(pollToken_);
        input->RemoveOverUiCheck(uiCheckToken_);
    }
    if (auto* pipeline = loop_->Find<RenderPipeline>()) pipeline->screenOverlay.Remove(overlayToken_);
    if (keyToken_) loop_->platform().debugPanelRequested.Remove(keyToken_);
    // Also tells Draw and the render statistics that there is no loop left to ask.
    loop_ = nullptr;
}

void DebugPanel::MakeContext() {
    // Another ImGui context may be current in the process. Each entry point that switches to the
    // panel's own puts the earlier one back before returning.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_IsTouchScreen;
    io.BackendPlatformName = "tileforge";
    io.BackendRendererName = "tileforge-render-device";

    // Android's density: 160 dpi is one. Text and hit targets grow in whole steps, so the font stays crisp.
    const float density = std::max(1.f, Screen::dpi() / 160.f);
    // At 320 dpi the density is 2, times 1.25 gives 2.5, which rounds to 3 and a 39 pixel font. At
    // 160 dpi 1.25 rounds to 1 and the font stays at 13 pixels.
    scale_ = std::max(1.f, std::round(density * 1.25f));
    // ImGui's built-in font is a bitmap design for 13 pixels, so only whole multiples of that keep
    // its pixels even.
    fontSize_ = 13.f * scale_;
    ImFontConfig font;
    font.SizePixels = fontSize_;
    // Oversampling would blur glyph edges for subpixel placement. Here glyphs sit on whole pixels
    // and the texture is point filtered, so it is turned off.
    font.OversampleH = font.OversampleV = 1;
    font.PixelSnapH = true;
    io.Fonts->AddFontDefault(&font);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    fontTexture_ = std::make_shared<Texture2D>(w, h, false);
    fontTexture_->SetFilterMode(FilterMode::Point);
    // The pixels belong to ImGui's atlas, so they are copied: four bytes each, with the size
    // widened before the multiplication.
    fontTexture_->SetPixels32(std::vector<std::uint8_t>(pixels, pixels + static_cast<std::ptrdiff_t>(w) * h * 4));
    fontTexture_->Apply();
    // The texture's address serves as ImGui's texture ID, and Draw casts it back to bind it.
    // fontTexture_ therefore has to live as long as anything drawn with this context.
    io.Fonts->SetTexID(static_cast<ImTextureID>(fontTexture_.get()));

    // Finger-sized: roomy frames, wide scrollbars and grabs, the house's panel colours.
    ImGuiStyle& style = ImGui::GetStyle();
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 6;
    style.FrameRounding = 4;
    style.GrabRounding = 4;
    style.WindowPadding = ImVec2(10, 10);
    style.FramePadding = ImVec2(8, 6);
    style.ItemSpacing = ImVec2(8, 8);
    style.ItemInnerSpacing = ImVec2(6, 6);
    style.TouchExtraPadding = ImVec2(4, 4);
    style.ScrollbarSize = 20;
    style.GrabMinSize = 20;
    style.IndentSpacing = 16;
    // Multiplies the sizes set above, so it must follow them and run once. At scale 3 a frame
    // padding of 8 by 6 becomes 24 by 18.
    style.ScaleAllSizes(scale_);
    ImVec4* c = style.Colors;
    c[ImGuiCol_WindowBg] = ImVec4(0.118f, 0.165f, 0.227f, 0.90f);  // #1E2A3A
    c[ImGuiCol_TitleBg] = c[ImGuiCol_TitleBgCollapsed] = ImVec4(0.176f, 0.612f, 0.859f, 0.85f);  // #2D9CDB
    c[ImGuiCol_TitleBgActive] = ImVec4(0.176f, 0.612f, 0.859f, 1.f);
    c[ImGuiCol_Header] = ImVec4(0.353f, 0.784f, 0.980f, 0.35f);  // #5AC8FA
    c[ImGuiCol_HeaderHovered] = ImVec4(0.353f, 0.784f, 0.980f, 0.55f);
    c[ImGuiCol_HeaderActive] = ImVec4(0.353f, 0.784f, 0.980f, 0.75f);
    c[ImGuiCol_Button] = ImVec4(1.f, 0.788f, 0.235f, 0.85f);  // #FFC93C
    c[ImGuiCol_ButtonHovered] = ImVec4(1.f, 0.788f, 0.235f, 1.f);
    c[ImGuiCol_ButtonActive] = ImVec4(0.878f, 0.659f, 0.f, 1.f);  // #E0A800
    c[ImGuiCol_SliderGrab] = c[ImGuiCol_CheckMark] = ImVec4(1.f, 0.788f, 0.235f, 1.f);
    c[ImGuiCol_PlotLines] = c[ImGuiCol_PlotHistogram] = ImVec4(1.f, 0.835f, 0.310f, 1.f);  // #FFD54F
    c[ImGuiCol_FrameBg] = ImVec4(0.05f, 0.08f, 0.12f, 0.8f);
    ImGui::SetCurrentContext(previous ? previous : context_);
}

// Does nothing when the state is unchanged. A real change also forgets the pointer finger: a
// finger still down must lift and touch again before it can drive the panel, because FeedPointer
// only adopts touches that have just begun.
void DebugPanel::SetOpen(bool open) {
    if (open == open_) return;
    open_ = open;
    ++frames_;  // what was drawn before is no longer on screen
    pointerFinger_ = -1;
    pointerOnPanel_ = pointerReleased_ = false;
    windows_.clear();
    Log::Infof("[Debug] panel {}", open ? "opened" : "closed");
}

// ---- registration ----

DebugToken DebugPanel::Add(std::string_view section, std::string_view label, DebugControl kind, const void* owner,
                           std::function<void()> draw, std::function<void()> activate) {
    // Titles are compared exactly, and a new title goes to the end, so sections keep the order in
    // which they were first registered.
    auto it = std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) { return s.title == section; });
    if (it == sections_.end()) {
        sections_.push_back({std::string(section), {}});
        it = sections_.end() - 1;
    }
    Control c;
    // Tokens start at 1 and are not reused, which leaves 0 free to mean that nothing was
    // registered.
    c.token = ++nextToken_;
    c.kind = kind;
    c.label = std::string(label);
    c.owner = owner;
    c.draw = std::move(draw);
    c.activate = std::move(activate);
    it->controls.push_back(std::move(c));
    return nextToken_;
}

DebugToken DebugPanel::AddCounter(std::string_view section, std::string_view label, std::function<double()> value,
                                  const void* owner) {
    std::string l(label);
    return Add(section, label, DebugControl::Counter, owner, [l, value = std::move(value)] {
        const double v = value ? value() : 0;
        // Whole values print without decimals: 12 shows as 12, and 0.25 as 0.250. The size limit
        // keeps the cast within long long's range; infinity and NaN fail the test and take the
        // decimal form.
        if (v == std::floor(v) && std::fabs(v) < 1e15)
            ImGui::LabelText(l.c_str(), "%lld", static_cast<long long>(v));
        else
            ImGui::LabelText(l.c_str(), "%.3f", v);
    });
}

DebugToken DebugPanel::AddText(std::string_view section, std::string_view label, std::function<std::string()> value,
                               const void* owner) {
    std::string l(label);
    // The text goes through "%s" or the unformatted call, so a percent sign in it is not read as a
    // format. An empty label gives a plain line of text instead of a labelled one.
    return Add(section, label, DebugControl::Text, owner, [l, value = std::move(value)] {
        const std::string text = value ? value() : std::string();
        if (l.empty())
            ImGui::TextUnformatted(text.c_str());
        else
            ImGui::LabelText(l.c_str(), "%s", text.c_str());
    });
}

// The control keeps the bare pointer and writes through it while it is drawn, so the value must
// outlive the control. Owners remove their controls before they go. The other pointer versions
// work the same way.
DebugToken DebugPanel::AddSlider(std::string_view section, std::string_view label, float* value, float min,
                                 float max, const void* owner) {
    std::string l(label);
    return Add(section, label, DebugControl::Slider, owner, [l, value, min, max] { ImGui::SliderFloat(l.c_str(), value, min, max); });
}

// Reads the value afresh each frame and calls set only when the slider moved it. Both functions
// must be non-empty, since they are called unchecked.
DebugToken DebugPanel::AddSlider(std::string_view section, std::string_view label, std::function<float()> get,
                                 std::function<void(float)> set, float min, float max, const void* owner) {
    std::string l(label);
    return Add(section, label, DebugControl::Slider, owner, [l, get = std::move(get), set = std::move(set), min, max] {
        float v = get();
        if (ImGui::SliderFloat(l.c_str(), &v, min, max)) set(v);
    });
}

DebugToken DebugPanel::AddSlider(std::string_view section, std::string_view label, int* value, int min, int max,
                                 const void* owner) {
    std::string l(label);
    return Add(section, label, DebugControl::Slider, owner, [l, value, min, max] {
        // The clamp flag also holds typed numbers within the range, not just dragged ones.
        ImGui::SliderInt(l.c_str(), value, min, max, "%d", ImGuiSliderFlags_AlwaysClamp);
    });
}

// The second function, which flips the value, lets Press work on a toggle as it does on a button.
DebugToken DebugPanel::AddToggle(std::string_view section, std::string_view label, bool* value, const void* owner) {
    std::string l(label);
    return Add(section, label, DebugControl::Toggle, owner, [l, value] { ImGui::Checkbox(l.c_str(), value); },
               [value] { *value = !*value; });
}

DebugToken DebugPanel::AddToggle(std::string_view section, std::string_view label, std::function<bool()> get,
                                 std::function<void(bool)> set, const void* owner) {
    std::string l(label);
    // Copies get and set, so it has to be built before they are moved into the drawing function
    // below.
    auto flip = [get, set] { set(!get()); };
    return Add(section, label, DebugControl::Toggle, owner, [l, get = std::move(get), set = std::move(set)] {
        bool v = get();
        if (ImGui::Checkbox(l.c_str(), &v)) set(v);
    }, std::move(flip));
}

DebugToken DebugPanel::AddColor(std::string_view section, std::string_view label, Color* value, const void* owner) {
    std::string l(label);
    // ImGui edits four floats starting at r, so Color has to keep its channels adjacent and in
    // that order.
    return Add(section, label, DebugControl::Color, owner, [l, value] { ImGui::ColorEdit4(l.c_str(), &value->r); });
}

DebugToken DebugPanel::AddVector(std::string_view section, std::string_view label, Vector3* value, const void* owner) {
    std::string l(label);
    // Edits three adjacent floats starting at x. A step of 0.01 per pixel means a 100 pixel drag
    // changes the value by 1.
    return Add(section, label, DebugControl::Vector, owner, [l, value] { ImGui::DragFloat3(l.c_str(), &value->x, 0.01f); });
}

DebugToken DebugPanel::AddButton(std::string_view section, std::string_view label, std::function<void()> onPress,
                                 const void* owner) {
    std::string l(label);
    // Shared by the widget, by Press and by the pending list, so an action that removes its own
    // button does not destroy the function while it runs.
    auto press = std::make_shared<std::function<void()>>(std::move(onPress));
    return Add(section, label, DebugControl::Button, owner, [this, l, press] {
        // Run after the frame's widgets, so the action may add or remove controls.
        if (ImGui::Button(l.c_str(), ImVec2(-FLT_MIN, 0)) && *press) pending_.push_back(press);
    }, [press] { if (*press) (*press)(); });
}

DebugToken DebugPanel::AddCustom(std::string_view section, std::string_view label, std::function<void()> draw,
                                 const void* owner) {
    // Has no activate function, so Press passes over it.
    return Add(section, label, DebugControl::Custom, owner, std::move(draw));
}

// Tokens are unique, so the search ends at the first match. Returning straight after the erase
// matters too, because the section iterator may no longer be valid.
bool DebugPanel::Remove(DebugToken token) {
    for (auto s = sections_.begin(); s != sections_.end(); ++s) {
        auto c = std::find_if(s->controls.begin(), s->controls.end(), [&](const Control& x) { return x.token == token; });
        if (c == s->controls.end()) continue;
        s->controls.erase(c);
        if (s->controls.empty()) sections_.erase(s);
        return true;
    }
    return false;
}

int DebugPanel::RemoveOwner(const void* owner) {
    // Null is the default owner of controls registered without one. Matching it would remove all
    // of those at once.
    if (!owner) return 0;
    int removed = 0;
    for (auto& s : sections_)
        removed += static_cast<int>(std::erase_if(s.controls, [&](const Control& c) { return c.owner == owner; }));
    // Emptied sections go in a second pass, so the loop above does not erase from the list it is
    // walking.
    std::erase_if(sections_, [](const Section& s) { return s.controls.empty(); });
    return removed;
}

// The pointer leads into sections_, so it holds only until a section is added or removed.
const DebugPanel::Section* DebugPanel::FindSection(std::string_view title) const {
    for (const auto& s : sections_)
        if (s.title == title) return &s;
    return nullptr;
}

// A control counts only if its drawnFrame is the current frame, which leaves out those in folded
// sections. The y is flipped back to touch coordinates: on a 1920 pixel high screen, a control
// from 1000 to 1080 has its middle at 1920 - 1040 = 880.
std::optional<Vector2> DebugPanel::ControlCenter(DebugToken token) const {
    if (!open_) return std::nullopt;
    for (const auto& s : sections_)
        for (const auto& c : s.controls)
            if (c.token == token && c.drawnFrame == frames_)
                return Vector2((c.x0 + c.x1) / 2, static_cast<float>(Screen::height()) - (c.y0 + c.y1) / 2);
    return std::nullopt;
}

void DebugPanel::UnfoldSection(std::string_view title, bool open) {
    // Only records the wish. BuildFrame applies it to the header in the next frame and then clears
    // it.
    for (auto& s : sections_)
        if (s.title == title) s.unfold = open ? 1 : 0;
}

// Runs the action at once, unlike a tap, whose action waits for the end of BuildFrame. Controls
// without an activate function are skipped even when the label matches.
bool DebugPanel::Press(std::string_view section, std::string_view label) {
    const Section* s = FindSection(section);
    if (!s) return false;
    for (const auto& c : s->controls)
        if (c.label == label && c.activate) {
            auto activate = c.activate;  // the action may remove its own control
            activate();
            return true;
        }
    return false;
}

// ---- input ----

bool DebugPanel::IsConsumed(int fingerId) const {
    return std::find(consumed_.begin(), consumed_.end(), fingerId) != consumed_.end();
}

bool DebugPanel::IsOverPanel(int fingerId) const {
    if (IsConsumed(fingerId)) return true;  // the gesture that opened or closed the panel
    if (!open_) return false;
    // Decided by where the finger went down, so a slider drag that strays off the window still
    // belongs to the panel.
    if (fingerId == pointerFinger_ && pointerOnPanel_) return true;
    const InputSystem* input = InputSystem::current();
    if (!input) return false;
    for (const Touch& t : input->touches())
        if (t.fingerId == fingerId) return ContainsPoint(t.position);
    return false;
}

bool DebugPanel::ContainsPoint(Vector2 screen) const {
    if (!open_) return false;
    // The rectangles are in ImGui's coordinates, so y is flipped first. The right and bottom edges
    // are exclusive.
    const float x = screen.x, y = static_cast<float>(Screen::height()) - screen.y;
    for (const Rect4& r : windows_)
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
    return false;
}

// A third finger going down while two are held toggles the panel; the three fingers stay the panel's
// until they lift.
void DebugPanel::WatchToggleGesture() {
    const auto& touches = InputSystem::current()->touches();
    int live = 0;
    bool began = false;
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
            // Forgotten as soon as the finger lifts, so a later touch with the same id starts
            // afresh.
            std::erase(consumed_, t.fingerId);
            continue;
        }
        ++live;
        began = began || t.phase == TouchPhase::Began;
    }
    // Needs a finger that began in this very poll, so three resting fingers toggle once and not on
    // every frame. A fourth finger makes live 4 and does not toggle.
    if (live == 3 && began) {
        for (const Touch& t : touches)
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled && !IsConsumed(t.fingerId))
                consumed_.push_back(t.fingerId);
        toggleRequested_ = true;
    }
    if (toggleRequested_) {
        toggleRequested_ = false;
        Toggle();
    }
}

// Presents one finger to ImGui as its mouse. The finger is adopted when it begins and kept until
// it lifts; other fingers are ignored meanwhile.
void DebugPanel::FeedPointer() {
    ImGuiIO& io = ImGui::GetIO();
    // The last frame reported the button as up with the pointer still on the widget, which is what
    // ImGui needs to count a click. Only now can the pointer be dropped.
    if (pointerReleased_) {
        pointerFinger_ = -1;
        pointerOnPanel_ = pointerReleased_ = false;
    }
    const auto& touches = InputSystem::current()->touches();
    const Touch* pointer = nullptr;
    for (const Touch& t : touches) {
        if (IsConsumed(t.fingerId)) continue;
        // A finger found already down is not adopted, so a touch that was in progress when the
        // panel opened does not press anything.
        if (pointerFinger_ < 0 && t.phase == TouchPhase::Began) {
            if (picking_ && !ContainsPoint(t.position)) {
                Pick(t.position);
                consumed_.push_back(t.fingerId);  // the tap was the inspector's, not the game's
                continue;
            }
            pointerFinger_ = t.fingerId;
            // Settled once, at the press. IsOverPanel and WithholdOwnFingers rely on it for the
            // rest of the touch.
            pointerOnPanel_ = ContainsPoint(t.position);
        }
        if (t.fingerId == pointerFinger_) pointer = &t;
    }
    if (!pointer) {
        if (pointerFinger_ >= 0) pointerReleased_ = true;  // lost without an end: let go
        // ImGui takes this position to mean that there is no mouse, so no widget stays hovered.
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        io.MouseDown[0] = false;
        return;
    }
    io.MousePos = ImVec2(pointer->position.x, static_cast<float>(Screen::height()) - pointer->position.y);
    const bool up = pointer->phase == TouchPhase::Ended || pointer->phase == TouchPhase::Cancelled;
    // A finger that only starts on the game never presses the panel.
    io.MouseDown[0] = !up && pointerOnPanel_;
    if (up) pointerReleased_ = true;
}

// The object whose collider is under the screen point, through the screen cameras nearest the viewer
// first (triggers too).
void DebugPanel::Pick(Vector2 screen) {
    std::vector<Camera*> cameras;
    // Cameras that render into a texture do not show their view directly under the finger, so they
    // are left out.
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled() && !c->targetTexturePointer()) cameras.push_back(c);
    // A higher depth draws later, on top, so those cameras get the first try.
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth() > b->depth(); });
    for (const Camera* camera : cameras) {
        const Ray ray = camera->ScreenPointToRay(Vector3(screen, 0));
        // Masking with the camera's own layers keeps a tap from selecting something that camera
        // does not show.
        auto hit = Physics::Raycast(ray, Mathf::Infinity, camera->cullingMask() & Physics::DefaultRaycastLayers,
                                    QueryTriggerInteraction::Collide);
        if (hit && hit->collider) {
            GameObject* picked = hit->collider->gameObject();
            inspector_->Select(picked);
            UnfoldSection("Inspector", true);
            Log::Infof("[Debug] picked {}", picked->name());
            return;
        }
    }
    Log::Info("[Debug] nothing to pick there");
}

// Handles one poll in a fixed order. The gesture goes first because it may open or close the panel
// for this frame, and withholding goes last because FeedPointer still needs to find the panel's
// touches in the list.
void DebugPanel::OnPolled() {
    InputSystem* input = InputSystem::current();
    if (!input) return;
    WatchToggleGesture();
    // With nothing to build, the fingers of a gesture that just closed the panel still have to be
    // kept from the game.
    if (!open_ && !colliderOutlines_) {
        WithholdOwnFingers(*input);
        return;
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(std::max(Screen::width(), 1)), static_cast<float>(std::max(Screen::height(), 1)));
    // ImGui demands a positive time step, hence the lower bound. Unscaled time keeps the panel
    // responsive when the game's time scale is 0.
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
    if (open_) {
        FeedPointer();
    } else {
        // Only the outlines are being built, so ImGui must not see a position or a press left over
        // from the open panel.
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        io.MouseDown[0] = false;
    }
    // Samples are taken only while a panel frame is built, so after reopening the graph first
    // shows frames from before the panel was closed.
    graph_->Push(Time::unscaledDeltaTime() * 1000.f);
    BuildFrame();
    ImGui::SetCurrentContext(previous ? previous : context_);
    WithholdOwnFingers(*input);
}

// The panel's fingers (the toggle gesture, a finger that went down on a panel window) are taken out of
// the frame's touches, so the game under the panel never sees them; a finger that went down on the
// game stays the game's.
void DebugPanel::WithholdOwnFingers(InputSystem& input) {
    owned_.clear();
    // The ids are gathered first and withheld afterwards, so the touch list is not changed while
    // it is being walked.
    for (const Touch& t : input.touches()) {
        const bool began = t.phase == TouchPhase::Began;
        // The last condition covers a further finger landing on a window while another one is
        // already the pointer.
        if (IsConsumed(t.fingerId) || (open_ && t.fingerId == pointerFinger_ && pointerOnPanel_) ||
            (began && ContainsPoint(t.position)))
            owned_.push_back(t.fingerId);
    }
    for (int id : owned_) input.Withhold(id);
}

// ---- frame ----

void DebugPanel::BuildFrame() {
    // Advances before any control is drawn, so each control's drawnFrame matches the count that
    // ControlCenter compares with.
    ++frames_;
    ImGui::NewFrame();
    if (colliderOutlines_) outlined_ = ColliderOutlines::Draw(*ImGui::GetBackgroundDrawList());
    // ImGui needs every NewFrame closed, so the outlines-only frame is rendered before leaving.
    if (!open_) {
        ImGui::Render();
        return;
    }
    const Rect safe = Screen::safeArea();
    // The safe area counts from the bottom. With a 2400 pixel screen and a safe area 2240 high
    // starting at 60, its top lies 2400 - 2300 = 100 pixels down.
    const float top = static_cast<float>(Screen::height()) - (safe.y + safe.height);
    // Nine tenths of the safe width, or 24 font heights if that is more, but no wider than the
    // safe area. For 1080 pixels and a 39 pixel font, 972 beats 936; a 52 pixel font asks for 1248
    // and gets 1080.
    const float width = std::min(safe.width, std::max(safe.width * 0.9f, fontSize_ * 24));
    // Applied only when the window appears, so it can be dragged while open and returns to its
    // place when reopened. It spans 42% to 97% of the safe height.
    ImGui::SetNextWindowPos(ImVec2(safe.x + (safe.width - width) / 2, top + safe.height * 0.42f), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2(width, safe.height * 0.55f), ImGuiCond_Appearing);
    bool open = true;
    if (ImGui::Begin("Debug", &open, ImGuiWindowFlags_NoCollapse)) {
        // A negative width leaves that much room on the right for labels: of 900 pixels, 405 are
        // kept free and widgets get 495.
        ImGui::PushItemWidth(-ImGui::GetContentRegionAvail().x * 0.45f);
        for (std::size_t s = 0; s < sections_.size(); ++s) {
            Section& section = sections_[s];
            ImGui::PushID(static_cast<int>(s));
            // Forced for one frame only. With the request cleared below, the user can fold or
            // unfold the header again.
            if (section.unfold >= 0) ImGui::SetNextItemOpen(section.unfold == 1, ImGuiCond_Always);
            section.unfold = -1;
            if (ImGui::CollapsingHeader(section.title.c_str(), s < 2 ? ImGuiTreeNodeFlags_DefaultOpen : 0)) {
                for (Control& control : section.controls) {
                    // The token keeps two controls with the same label in one section apart for
                    // ImGui.
                    ImGui::PushID(static_cast<int>(control.token));
                    if (control.draw) control.draw();
                    // Measures the last item the control drew, so for a custom control this is not
                    // the whole of it.
                    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
                    control.x0 = a.x, control.y0 = a.y, control.x1 = b.x, control.y1 = b.y;
                    control.drawnFrame = frames_;
                    ImGui::PopID();
                }
            }
            ImGui::PopID();
        }
        ImGui::PopItemWidth();
    }
    // ImGui requires End even when Begin returned false, so it stays outside the condition.
    ImGui::End();
    ImGui::Render();

    windows_.clear();
    // Popups, such as the colour picker's, are top-level windows of their own and have to catch
    // touches as well. Child windows are skipped because they lie within their parents.
    for (ImGuiWindow* w : GImGui->Windows)
        if (w->Active && !w->Hidden && !(w->Flags & ImGuiWindowFlags_ChildWindow))
            windows_.push_back({w->Pos.x, w->Pos.y, w->Pos.x + w->Size.x, w->Pos.y + w->Size.y});
    // After the rectangles are gathered, because closing clears them again.
    if (!open) SetOpen(false);
    // The walk over sections_ is finished, so an action may now add or remove controls without
    // upsetting it.
    for (const auto& action : pending_) (*action)();
    pending_.clear();
}

void DebugPanel::Draw() {
    if ((!open_ && !colliderOutlines_) || !context_ || !loop_) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    // ImGui keeps this data valid until the next NewFrame, which is what lets the frame be built
    // at the poll and drawn after the cameras.
    ImDrawData* data = ImGui::GetDrawData();
    RenderPipeline* pipeline = loop_->Find<RenderPipeline>();
    if (data && data->Valid && pipeline) {
        RenderDevice& device = pipeline->device();
        for (int l = 0; l < data->CmdListsCount; ++l) {
            const ImDrawList* list = data->CmdLists[l];
            commands_.clear();
            for (const ImDrawCmd& cmd : list->CmdBuffer) {
                // Callback entries carry no triangles to draw, and they are not run here.
                if (cmd.UserCallback) continue;
                OverlayCommand c;
                c.texture = static_cast<const Texture*>(cmd.GetTexID());
                // Clip rectangles can reach past the screen, so they are cut to it, and commands
                // with nothing left are dropped.
                const float x0 = std::max(cmd.ClipRect.x, 0.f), y0 = std::max(cmd.ClipRect.y, 0.f);
                const float x1 = std::min(cmd.ClipRect.z, data->DisplaySize.x), y1 = std::min(cmd.ClipRect.w, data->DisplaySize.y);
                if (x1 <= x0 || y1 <= y0) continue;
                c.clip = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::ceil(x1 - x0)),
                          static_cast<int>(std::ceil(y1 - y0))};
                // The command's vertex offset is not needed: the panel does not declare support
                // for it to ImGui, which then leaves it at 0.
                c.firstIndex = static_cast<int>(cmd.IdxOffset);
                c.indexCount = static_cast<int>(cmd.ElemCount);
                commands_.push_back(c);
            }
            // One call per draw list, because each list's indices count from the start of its own
            // vertex buffer.
            device.DrawOverlay(reinterpret_cast<const OverlayVertex*>(list->VtxBuffer.Data), list->VtxBuffer.Size,
                               list->IdxBuffer.Data, list->IdxBuffer.Size, commands_.data(),
                               static_cast<int>(commands_.size()));
        }
    }
    ImGui::SetCurrentContext(previous ? previous : context_);
}

// ---- built-in sections ----

void DebugPanel::RegisterBuiltIns() {
    AddCustom("Frame", "graph", [this] {
        const float avg = graph_->Average();
        // The rate comes from the mean frame time: frames of 10 and 30 ms average 20 ms and show
        // as 50 fps. An empty graph shows 0 instead of dividing by zero.
        ImGui::Text("%.1f fps   %.2f ms", avg > 0 ? 1000.f / avg : 0.f, avg);
        // Until the ring is full the oldest sample is in slot 0, afterwards in next. Starting
        // there draws time from left to right.
        ImGui::PlotLines("##frames", graph_->ms.data(), graph_->count, graph_->count < Graph::kSamples ? 0 : graph_->next,
                         "0 - 50 ms", 0.f, 50.f, ImVec2(ImGui::GetContentRegionAvail().x, fontSize_ * 3));
    }, this);
    // The panel's own factor on top of the game's time scale: slow motion and level starts set the
    // game's, so a speed chosen here stays until it is changed here.
    AddSlider("Frame", "Time scale", [] { return Time::debugScale(); }, [](float v) { Time::SetDebugScale(v); }, 0.f, 3.f, this);
    // Shown as text only, beside the panel's own factor, so the two scales can be told apart.
    AddText("Frame", "Game's time scale", [] { return fmt::format("{:.2f}", Time::timeScale()); }, this);
    AddButton("Frame", "Normal speed", [] { Time::SetDebugScale(1); }, this);
    AddCustom("Render", "stats", [this] {
        RenderPipeline* p = loop_ ? loop_->Find<RenderPipeline>() : nullptr;
        if (!p) return;
        const RenderStats& s = p->stats();
        ImGui::Text("%s device", p->device().name());
        ImGui::Text("draw calls %d   cameras %d", s.drawCalls, s.cameras);
        ImGui::Text("batches: instanced %d, merged %d", s.instancedDraws, s.streamDraws);
        ImGui::Text("objects %d drawn, %d culled", s.visibleObjects, s.culledObjects);
        ImGui::Text("triangles %d", s.triangles);
    }, this);
    // The box is drawn after BuildFrame has dealt with the outlines, so switching it on shows them
    // from the next frame.
    AddToggle("Physics", "Collider outlines", &colliderOutlines_, this);
    // outlined_ keeps its last count when the outlines are switched off, so 0 is shown in its
    // place.
    AddCounter("Physics", "Colliders outlined", [this] { return colliderOutlines_ ? outlined_ : 0; }, this);
    AddToggle("Inspector", "Pick with a tap", &picking_, this);
    AddCustom("Inspector", "tree", [this] { inspector_->Draw(); }, this);
}

void DebugPanel::Select(GameObject* object) { inspector_->Select(object); }
GameObject* DebugPanel::selected() const { return inspector_->selected(); }

// ---- one-line registration ----

namespace Debug {
// Looks the panel up at each call and queues nothing: a control registered before Attach is
// dropped, and its caller gets 0. The other functions here behave the same way.
DebugToken AddCounter(std::string_view section, std::string_view label, std::function<double()> value, const void* owner) {
    auto* p = DebugPanel::Instance();
    return p ? p->AddCounter(section, label, std::move(value), owner) : 0;
}
DebugToken AddText(std::string_view section, std::string_view label, std::function<std::string()> value, const void* owner) {
    auto* p = DebugPanel::Instance();
    return p ? p->AddText(section, label, std::move(value), owner) : 0;
}
DebugToken AddSlider(std::string_view section, std::string_view label, float* value, float min, float max, const void* owner) {
    auto* p = DebugPanel::Instance();
    return p ? p->AddSlider(section, label, value, min, max, owner) : 0;
}
DebugToken AddToggle(std::string_view section, std::string_view label, bool* value, const void* owner) {
    auto* p = DebugPanel::Instance();
    return p ? p->AddToggle(section, label, value, owner) : 0;
}
DebugToken AddColor(std::string_view section, std::string_view label, Color* value, const void* owner) {
    auto* p = DebugPanel::Instance();
    return p ? p->AddColor(section, label, value, owner) : 0;
}
DebugToken AddVector(std::string_view section, std::string_view label, Vector3* value, const void* owner) {
    auto* p = DebugPanel::Instance();
    return p ? p->AddVector(section, label, value, owner) : 0;
}
DebugToken AddButton(std::string_view section, std::string_view label, std::function<void()> onPress, const void* owner) {
    auto* p = DebugPanel::Instance();
    return p ? p->AddButton(section, label, std::move(onPress), owner) : 0;
}
DebugToken AddCustom(std::string_view section, std::string_view label, std::function<void()> draw, const void* owner) {
    auto* p = DebugPanel::Instance();
    return p ? p->AddCustom(section, label, std::move(draw), owner) : 0;
}
// A token of 0 from a call made without a panel matches no control, so callers can pass it back
// unchecked.
void Remove(DebugToken token) {
    if (auto* p = DebugPanel::Instance()) p->Remove(token);
}
void RemoveOwner(const void* owner) {
    if (auto* p = DebugPanel::Instance()) p->RemoveOwner(owner);
}
}  // namespace Debug

}  // namespace tf
