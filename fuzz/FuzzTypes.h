// Records, components and a content folder for the fuzz targets: one field of every kind.
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/FieldVisitor.h"

#include <string>
#include <vector>

namespace tf::fuzz {

// A nested record: Everything holds one directly and a list of them, so a visitor has to descend
// into its Fields both ways.
struct Config {
    int directoryMode = 0;
    std::string directory;
    std::string fileName = "mySave";
    std::string fileExtension = "save";
    template <class V> void Fields(V& v) {
        v("directoryMode", directoryMode);
        v("directory", directory);
        v("fileName", fileName);
        v("fileExtension", fileExtension);
    }
};

enum class Mode { A = 0, B = 1 };

class Data : public Asset {
public:
    int value = 0;
    AssetRef<Data> next;
    template <class V> void Fields(V& v) { v("value", value); v("next", next); }
    TF_VISIT_FIELDS
};

// A save-like record with every field kind.
struct Everything {
    int _version = 0;
    Config saveConfig;
    int level = 3;
    bool flag = true;
    std::int64_t big = 1;
    std::uint32_t mask = 2;
    float ratio = 0.5f;
    double precise = 0.25;
    Mode mode = Mode::B;
    // The lists start with elements in them, so that appending and replacing differ: reading one
    // number over {1, 2} leaves three elements in the first case and one in the second.
    std::vector<int> seenWeapons{1, 2};
    std::vector<std::vector<std::string>> names{{"a"}};
    // A vector of bool hands out proxies instead of bool references, so a visitor cannot treat it
    // like the other lists.
    std::vector<bool> bits{true};
    std::vector<Config> configs{{}};
    Vector2 v2{1, 2};
    Vector3 v3{1, 2, 3};
    Vector4 v4{1, 2, 3, 4};
    Vector2Int cell{1, 1};
    Quaternion rotation;
    Color tint;
    Rect area;
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    Gradient gradient;
    AssetRef<Data> data;
    // A member left out here is neither written nor read, and a check that compares written text
    // before and after would not notice a change in it.
    template <class V> void Fields(V& v) {
        v("_version", _version); v("saveConfig", saveConfig); v("level", level); v("flag", flag); v("big", big);
        v("mask", mask); v("ratio", ratio); v("precise", precise); v("mode", mode); v("seenWeapons", seenWeapons);
        v("names", names); v("bits", bits); v("configs", configs); v("v2", v2); v("v3", v3); v("v4", v4);
        v("cell", cell); v("rotation", rotation); v("tint", tint); v("area", area); v("curve", curve);
        v("gradient", gradient); v("data", data);
    }
};

class Part : public Behaviour {
public:
    int hp = 10;
    Vector3 offset{0};
    // May point back at the same Part; Awake then doubles hp, so 10 becomes 20.
    Ref<Part> other;
    Ref<GameObject> owner;
    Ref<Transform> anchor;
    std::vector<Ref<Part>> links;
    AssetRef<Data> data;
    Everything record;
    template <class V> void Fields(V& v) {
        v("hp", hp); v("offset", offset); v("other", other); v("owner", owner); v("anchor", anchor);
        v("links", links); v("data", data); v("record", record);
    }
    TF_VISIT_FIELDS
    void Awake() override {
        // Touch what the references point at, as game code would.
        if (other) hp += other->hp;
        // Adds the length of the name: the default hp of 10 and an owner named "Tree" give 14.
        if (owner) hp += static_cast<int>(owner->name().size());
        if (anchor) offset += anchor->localPosition();
        // Null links are skipped. Two links to the same other Part cancel out, and a link to this
        // Part itself sets hp to 0.
        for (auto& l : links)
            if (l) hp ^= l->hp;
    }
};

// Writes a small content folder (prefabs, assets) and points the content root at it.
void SetUpContent();

}  // namespace tf::fuzz
