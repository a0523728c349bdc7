// Scene building blocks for the physics tests: one engine run stepped one physics step per frame.
#pragma once

#include "engine/app/EngineRunner.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf::test {

inline EngineConfig OneStepPerFrame() {
    EngineConfig c;
    c.frameStep = static_cast<double>(0.02f);  // exactly one fixed step per frame
    return c;
}

class PhysicsTest : public ::testing::Test {
protected:
    EngineRunner runner{OneStepPerFrame()};

    static GameObject* Make(const std::string& name, const Vector3& position) {
        auto* g = GameObject::Create(name);
        g->transform()->SetPosition(position);
        return g;
    }
    static BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size = Vector3(1)) {
        auto* c = Make(name, position)->AddComponent<BoxCollider>();
        c->SetSize(size);
        return c;
    }
    static SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius = 0.5f) {
        auto* c = Make(name, position)->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        return c;
    }
    static Rigidbody* Body(Component* on, bool kinematic = false, float mass = 1.f) {
        auto* rb = on->gameObject()->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        rb->SetMass(mass);
        return rb;
    }
    // A dynamic box floating where it is put (no gravity).
    static Rigidbody* FloatingBox(const std::string& name, const Vector3& position, float mass = 1.f) {
        auto* rb = Body(Box(name, position), false, mass);
        rb->SetUseGravity(false);
        return rb;
    }
    void Steps(int n) { runner.RunFrames(n); }
};

// Writes every trigger call its object receives into a shared log: "<self> enter <other>".
class TriggerLog : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, Collider& other) {
        if (log) log->push_back(gameObject()->name() + " " + what + " " + other.gameObject()->name());
    }
};

}  // namespace tf::test
