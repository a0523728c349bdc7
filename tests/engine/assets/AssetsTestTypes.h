// Components and assets for the asset and scene tests, and a content folder written by the test.
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Prefab.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/FieldVisitor.h"
#include "tests/support/TestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace tf::test {

struct Stat {
    std::string name;
    int value = 0;
    template <class V> void Fields(V& v) { v("name", name); v("value", value); }
};

class WeaponAsset : public Asset {
public:
    int damage = 1;
    std::string label = "none";
    std::vector<Stat> stats;
    AssetRef<WeaponAsset> upgrade;
    int loadedCalls = 0;
    template <class V> void Fields(V& v) {
        v("damage", damage);
        v("label", label);
        v("stats", stats);
        v("upgrade", upgrade);
    }
    TF_VISIT_FIELDS
    void OnLoaded() override { ++loadedCalls; }
};

class OtherAsset : public Asset {
public:
    float speed = 0;
    template <class V> void Fields(V& v) { v("speed", speed); }
    TF_VISIT_FIELDS
};

// Remembers what it saw when it woke, to prove fields and references were set before Awake.
class Health : public Behaviour {
public:
    int maxHealth = 100;
    Ref<Transform> target;
    Ref<Health> ally;
    Ref<GameObject> holder;
    AssetRef<WeaponAsset> weapon;
    std::vector<Ref<Health>> friends;
    int awakeMaxHealth = -1;
    bool awakeHadTarget = false;
    static inline std::vector<std::string> awakeOrder;
    template <class V> void Fields(V& v) {
        v("maxHealth", maxHealth);
        v("target", target);
        v("ally", ally);
        v("holder", holder);
        v("weapon", weapon);
        v("friends", friends);
    }
    TF_VISIT_FIELDS
    void Awake() override {
        awakeMaxHealth = maxHealth;
        awakeHadTarget = static_cast<bool>(target);
        awakeOrder.push_back(gameObject()->name());
    }
};

class Mover : public Behaviour {
public:
    Vector3 velocity{0};
    float speed = 1;
    template <class V> void Fields(V& v) { v("velocity", velocity); v("speed", speed); }
    TF_VISIT_FIELDS
};

// A content root in a temporary folder.
class TestContent {
public:
    void Write(const std::string& relative, const std::string& text);
    const std::string& root() const { return dir_.path(); }

private:
    TempDir dir_;
};

}  // namespace tf::test
