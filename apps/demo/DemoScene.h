// DemoScene: a small scene built in code (a lit floor, a few primitives, a particle fountain and the main
// camera): content, not engine, shown by `tileforge --scene Demo` and used by the renderer's tests.
#pragma once

namespace tf {

class GameObject;

class DemoScene {
public:
    // Adds the demo's objects to the active scene; returns the camera's object.
    static GameObject* Build();
};

}  // namespace tf
