// DebugInspector: the panel's "Inspector" section. It lists the loaded scenes' objects as a tree; for the
// selected object it shows its transform and every reflected field of every component, editable live
// through the components' field visitors (the same field lists the scene and save files use). Values
// are written straight into the fields; object and asset references are shown, not reassigned.
//   inspector.Select(gameObject);
//   inspector.Draw();   // inside the panel's window
#pragma once

#include "engine/object/Object.h"

namespace tf {

class GameObject;

class DebugInspector {
public:
    void Select(GameObject* object);
    GameObject* selected() const;
    // ImGui calls of the section.
    void Draw();

private:
    void DrawTree(GameObject& object);
    void DrawSelected(GameObject& object);

    Ref<GameObject> selected_;
};

}  // namespace tf
