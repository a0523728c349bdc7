/*
 * Shows the scenes' objects as a tree and the picked object's components as editable widgets. Draw
 * lists the hierarchy in a child window, where a click in DrawTree stores the object in selected_;
 * DrawSelected then edits that object. The transform goes through its setters, while each other
 * component is handed an ImGuiFieldVisitor, which it calls back once per field with a reference to
 * edit. Records and lists call the same visitor again for their contents, so nesting follows the
 * data.
 */
#include "engine/debug/DebugInspector.h"

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/scene/Scene.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

namespace tf {
namespace {

// Draws one ImGui widget per field; a changed widget writes straight into the field.
class ImGuiFieldVisitor final : public FieldVisitor {
public:
    void VisitBool(std::string_view name, bool& v) override { ImGui::Checkbox(Label(name), &v); }
    void VisitInt(std::string_view name, int& v) override { ImGui::DragInt(Label(name), &v); }
    void VisitInt64(std::string_view name, std::int64_t& v) override {
        ImGui::DragScalar(Label(name), ImGuiDataType_S64, &v);
    }
    void VisitUInt(std::string_view name, std::uint32_t& v) override {
        ImGui::DragScalar(Label(name), ImGuiDataType_U32, &v);
    }
    void VisitFloat(std::string_view name, float& v) override { ImGui::DragFloat(Label(name), &v, 0.01f); }
    void VisitDouble(std::string_view name, double& v) override {
        ImGui::DragScalar(Label(name), ImGuiDataType_Double, &v, 0.01f);
    }
    void VisitString(std::string_view name, std::string& v) override { ImGui::InputText(Label(name), &v); }
    void VisitRecord(std::string_view name, RecordRef record) override {
        if (ImGui::TreeNode(Label(name))) {
            ++depth_;
            record.Visit(*this);
            --depth_;
            ImGui::TreePop();
        }
    }
    void VisitList(std::string_view name, ListRef list) override {
        // The size appears in the title but not in the ImGui id, which is the plain label. An open
        // list therefore stays open when its size changes.
        const std::string title = std::string(Name(name)) + " [" + std::to_string(list.Size()) + "]";
        if (ImGui::TreeNode(Label(name), "%s", title.c_str())) {
            for (std::size_t i = 0; i < list.Size(); ++i) {
                // Elements of a list often hold fields with the same names; the index on the id
                // stack keeps their widgets apart.
                ImGui::PushID(static_cast<int>(i));
                // Name uses this index as a caption for an element that is visited without a name.
                element_ = static_cast<int>(i);
                list.VisitElement(i, *this);
                element_ = -1;
                ImGui::PopID();
            }
            ImGui::TreePop();
        }
    }
    void VisitAsset(std::string_view name, AssetRefBase& ref) override {
        ImGui::LabelText(Label(name), "%s", ref.path().empty() ? "(none)" : ref.path().c_str());
    }
    void VisitObjectRef(std::string_view name, RefSlot ref) override {
        Object* o = ref.Get();
        ImGui::LabelText(Label(name), "%s", o ? o->name().c_str() : "(none)");
    }
    // ImGui takes a pointer to the first float and reads the rest behind it, so x and y must lie
    // next to each other. The other vector, colour and rect widgets need the same of their
    // members.
    void VisitVector2(std::string_view name, Vector2& v) override { ImGui::DragFloat2(Label(name), &v.x, 0.01f); }
    void VisitVector3(std::string_view name, Vector3& v) override { ImGui::DragFloat3(Label(name), &v.x, 0.01f); }
    void VisitVector4(std::string_view name, Vector4& v) override { ImGui::DragFloat4(Label(name), &v.x, 0.01f); }
    void VisitVector2Int(std::string_view name, Vector2Int& v) override { ImGui::DragInt2(Label(name), &v.x); }
    void VisitQuaternion(std::string_view name, Quaternion& q) override {
        // Edited as Euler angles. The quaternion is rebuilt only on a change, so merely showing it
        // cannot make the value drift through the conversion.
        Vector3 e = q.eulerAngles();
        if (ImGui::DragFloat3(Label(name), &e.x, 0.5f)) q = Quaternion::Euler(e);
    }
    void VisitColor(std::string_view name, Color& c) override { ImGui::ColorEdit4(Label(name), &c.r); }
    void VisitRect(std::string_view name, Rect& r) override { ImGui::DragFloat4(Label(name), &r.x, 0.01f); }
    void VisitCurve(std::string_view name, AnimationCurve& c) override {
        ImGui::LabelText(Label(name), "curve, %d keys", static_cast<int>(c.keys().size()));
    }
    void VisitGradient(std::string_view name, Gradient& g) override {
        // Shows just the colours at 0 and 1, with alpha fixed at one; the buttons' results are
        // ignored, so the gradient is not edited.
        ImGui::ColorButton(Label(name), ImVec4(g.Evaluate(0).r, g.Evaluate(0).g, g.Evaluate(0).b, 1));
        ImGui::SameLine();
        ImGui::ColorButton("##end", ImVec4(g.Evaluate(1).r, g.Evaluate(1).g, g.Evaluate(1).b, 1));
        ImGui::SameLine();
        ImGui::TextUnformatted(Name(name).data(), Name(name).data() + Name(name).size());
    }

private:
    // Gives an unnamed list element its index as a name: element 3 becomes "[3]". That result
    // points into element_name_ and holds until the next unnamed call.
    std::string_view Name(std::string_view name) {
        if (!name.empty()) return name;
        element_name_ = "[" + std::to_string(element_) + "]";
        return element_name_;
    }
    // ImGui needs a terminated string, which a string_view does not promise, hence the copy. The
    // pointer holds until the next call of Label, so one ImGui call must not use two labels.
    const char* Label(std::string_view name) {
        label_.assign(Name(name));
        return label_.c_str();
    }
    std::string label_, element_name_;
    int element_ = -1;
    int depth_ = 0;
};

// typeid on the reference yields the component's dynamic type. A type without a registered name
// falls back to its demangled C++ name.
std::string TypeLabel(const Component& c) {
    std::string_view registered = detail::RegisteredNameOf(typeid(c));
    return registered.empty() ? detail::DemangledDottedName(typeid(c)) : std::string(registered);
}

}  // namespace

void DebugInspector::Select(GameObject* object) { selected_ = object; }
GameObject* DebugInspector::selected() const { return selected_.get(); }

void DebugInspector::Draw() {
    if (ImGui::BeginChild("##hierarchy", ImVec2(0, ImGui::GetTextLineHeightWithSpacing() * 8), true)) {
        for (Scene* scene : SceneManager::AllScenes()) {
            // Scenes may share a name; the pointer keeps their tree nodes apart.
            ImGui::PushID(scene);
            if (ImGui::TreeNodeEx(scene->name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                for (GameObject* root : scene->GetRootGameObjects()) DrawTree(*root);
                ImGui::TreePop();
            }
            ImGui::PopID();
        }
    }
    // ImGui wants EndChild even when BeginChild returned false, so it stands outside the if.
    ImGui::EndChild();
    // Read after the tree is drawn, so a click shows the new object in the same frame.
    if (GameObject* g = selected_.get()) DrawSelected(*g);
    else ImGui::TextDisabled("Pick an object in the tree");
}

void DebugInspector::DrawTree(GameObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    // The object's address is the node's identity and "##node" is the same for all, so equal names
    // do not clash and a renamed object keeps its fold state.
    ImGui::PushID(&object);
    const bool open = ImGui::TreeNodeEx("##node", flags, "%s", object.name().c_str());
    // Must directly follow the node, since both queries refer to the last item. A click that folds
    // or unfolds the node leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &object;
    if (open) {
        for (const auto& child : object.children()) DrawTree(*child);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DebugInspector::DrawSelected(GameObject& object) {
    bool active = object.activeSelf();
    if (ImGui::Checkbox(object.name().c_str(), &active)) object.SetActive(active);
    if (Transform* t = object.transform()) {
        if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
            // These are copies; each one goes back through its setter only when its own widget
            // changed, so dragging the position does not rewrite the rotation.
            Vector3 p = t->localPosition(), e = t->localEulerAngles(), s = t->localScale();
            if (ImGui::DragFloat3("position", &p.x, 0.01f)) t->SetLocalPosition(p);
            if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t->SetLocalEulerAngles(e);
            if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t->SetLocalScale(s);
        }
    }
    ImGuiFieldVisitor visitor;
    for (const auto& c : object.components()) {
        // The transform already has its own header above.
        if (dynamic_cast<Transform*>(c.get())) continue;
        // Two components of the same type have equal headers and field names; the pointer
        // separates them.
        ImGui::PushID(c.get());
        if (ImGui::CollapsingHeader(TypeLabel(*c).c_str(), ImGuiTreeNodeFlags_DefaultOpen)) c->Visit(visitor);
        ImGui::PopID();
    }
}

}  // namespace tf
