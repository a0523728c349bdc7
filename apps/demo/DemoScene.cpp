/*
 * Fills the active scene with a fixed set of objects: ambient and directional light, coloured
 * primitives on a floor, a particle fountain and a camera. Build places everything from literal
 * values and uses Shape for each primitive; it removes nothing first, so a second call adds a
 * second set.
 */
#include "apps/demo/DemoScene.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace tf {
namespace {

GameObject* Shape(PrimitiveType type, const char* name, Vector3 position, Color color, Vector3 euler = Vector3(0),
                  Vector3 scale = Vector3(1)) {
    GameObject* g = CreatePrimitive(type, name);
    g->transform()->SetPosition(position);
    g->transform()->SetRotation(Quaternion::Euler(euler));
    g->transform()->SetLocalScale(scale);
    // Each shape gets a material of its own, so colouring one leaves the others alone.
    auto m = Material::Create("Toon");
    m->SetName(std::string(name) + " Material");
    m->SetColor(color);
    g->GetComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
    return g;
}

}  // namespace

GameObject* DemoScene::Build() {
    RenderSettings::SetAmbientLight({0.22f, 0.24f, 0.30f, 1});

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetRotation(Quaternion::Euler(40, 120, 0));
    auto* light = sun->AddComponent<Light>();
    light->SetColor({1, 0.96f, 0.88f, 1});
    light->SetIntensity(1);

    // The floor lies at y = 0 and the centre heights go with the scales: the sphere scaled by 1.5
    // is centred at 0.75. Changing a scale means changing the height too.
    Shape(PrimitiveType::Plane, "Floor", {0, 0, 0}, {0.45f, 0.70f, 0.42f, 1}, {0, 0, 0}, {1.2f, 1, 2});
    Shape(PrimitiveType::Cube, "Cube", {-1.6f, 0.5f, 1.5f}, {0.90f, 0.35f, 0.30f, 1}, {0, 30, 0});
    Shape(PrimitiveType::Sphere, "Sphere", {1.4f, 0.75f, 2.5f}, {0.98f, 0.80f, 0.25f, 1}, {0, 0, 0}, Vector3(1.5f));
    Shape(PrimitiveType::Capsule, "Capsule", {0.2f, 1, 5}, {0.35f, 0.55f, 0.95f, 1});
    Shape(PrimitiveType::Cylinder, "Cylinder", {-2.2f, 0.75f, 6}, {0.70f, 0.45f, 0.85f, 1}, {0, 0, 0}, {1, 0.75f, 1});
    Shape(PrimitiveType::Cone, "Cone", {2.4f, 0.75f, 6.5f}, {0.95f, 0.60f, 0.25f, 1}, {0, 0, 0}, Vector3(1.5f));

    GameObject* fountain = GameObject::Create("Fountain");
    fountain->transform()->SetPosition({0, 0.2f, 0.5f});
    fountain->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));  // emit upward
    auto* ps = fountain->AddComponent<ParticleSystem>();
    // At 30 particles a second living 1.2 to 1.8 s, about 45 are alive at once.
    ps->rateOverTime = 30;
    ps->startLifetime = {1.2f, 1.8f};
    ps->startSpeed = {3, 4};
    ps->startSize = {0.15f, 0.3f};
    ps->shapeAngle = 15;
    ps->shapeRadius = 0.1f;
    ps->gravityModifier = 0.6f;
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->startColor = {{1, 1, 1, 1}, {0.6f, 0.9f, 1, 1}};
    ps->colorOverLifetimeEnabled = true;
    // Alpha holds at 1 for 70% of the lifetime and then falls to 0, so particles fade out instead
    // of vanishing.
    ps->colorOverLifetime.SetKeys({{Color::white(), 0}, {{0.5f, 0.8f, 1, 1}, 1}}, {{1, 0}, {1, 0.7f}, {0, 1}});
    // The fixed seed lets the fountain repeat the same random choices on each run.
    ps->useAutoRandomSeed = false;
    ps->randomSeed = 7;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // The view drops 5 over a forward distance of 10, so the camera looks down at about 27
    // degrees.
    cam->transform()->SetPosition({0, 5.5f, -7});
    cam->transform()->LookAt(Vector3(0, 0.5f, 3));
    auto* camera = cam->AddComponent<Camera>();
    camera->SetFieldOfView(60);
    camera->SetBackgroundColor({0.55f, 0.75f, 0.92f, 1});
    return cam;
}

}  // namespace tf
