// Records shaped like the game's saves and settings, for the reflect tests.
#pragma once

#include "engine/reflect/FieldVisitor.h"

#include <string>
#include <vector>

namespace tf::test {

// The numbers are part of the JSON text, which stores 0 or 1 and not the names, so renumbering
// would change the meaning of written files.
enum class DirectoryMode { RelativeToPersistentDataPath = 0, FullPath = 1 };

struct FileConfiguration {
    DirectoryMode directoryMode = DirectoryMode::RelativeToPersistentDataPath;
    std::string directory;
    std::string fileName = "mySave";
    std::string fileExtension = "save";
    // Fields passes each member by reference, so one method serves a writer that reads the values
    // and a reader that changes them. The order of the calls is the order in the written text.
    template <class V> void Fields(V& v) {
        v("directoryMode", directoryMode);
        v("directory", directory);
        v("fileName", fileName);
        v("fileExtension", fileExtension);
    }
};

struct SaveData {
    int _version = 0;
    template <class V> void Fields(V& v) { v("_version", _version); }
};

struct LevelSave : SaveData {
    FileConfiguration saveConfig;
    int level = 3;
    template <class V> void Fields(V& v) {
        // The base goes first so that _version leads the written text; without this call it would
        // be neither written nor read.
        SaveData::Fields(v);
        v("saveConfig", saveConfig);
        v("level", level);
    }
};

struct PlayerSave : SaveData {
    FileConfiguration saveConfig;
    int level = 0;
    std::vector<int> seenWeapons;
    std::vector<int> lastWeaponIndexInGroup;
    template <class V> void Fields(V& v) {
        SaveData::Fields(v);
        v("saveConfig", saveConfig);
        v("level", level);
        v("seenWeapons", seenWeapons);
        v("lastWeaponIndexInGroup", lastWeaponIndexInGroup);
    }
};

// An asset reference without an asset database: "Missing/..." paths fail to resolve.
class FakeAssetRef : public AssetRefBase {
public:
    void SetPath(std::string path) override { path_ = std::move(path); }
    // Decides by the path alone and never touches asset_, so a path that resolves still has no
    // object behind it unless Assign gave one. An empty path resolves too, and error may be null.
    bool Resolve(std::string* error) override {
        // rfind with position 0 matches at the start only: "Missing/Sword" fails,
        // "Data/Missing/Sword" resolves.
        if (path_.rfind("Missing/", 0) != 0) return true;
        if (error) *error = "asset '" + path_ + "' not found";
        return false;
    }
    std::shared_ptr<Object> shared() const override { return asset_; }
    // Takes any object without checking its type, so it never refuses.
    bool Assign(std::string path, std::shared_ptr<Object> asset) override {
        path_ = std::move(path);
        asset_ = std::move(asset);
        return true;
    }
    std::string_view assetTypeName() const override { return "Fake"; }

private:
    std::shared_ptr<Object> asset_;
};

struct Point {
    int x = 0, y = 0;
    template <class V> void Fields(V& v) { v("x", x); v("y", y); }
    // Lets the tests compare points, and vectors of points, directly.
    friend bool operator==(const Point&, const Point&) = default;
};

// One field of every kind.
struct Everything {
    bool flag = true;
    int count = -7;
    // This is 2^53 + 1, the first positive whole number a double can't hold, so a detour through
    // double shows.
    std::int64_t big = 9007199254740993;
    std::uint32_t mask = 4294967295u;
    float ratio = 0.1f;
    double precise = 0.1;
    std::string text = "a \"quoted\"\n\u00e9";
    DirectoryMode mode = DirectoryMode::FullPath;
    Vector2 v2{1.5f, -2};
    Vector3 v3{1, 2, 3};
    Vector4 v4{1, 2, 3, 4};
    Vector2Int cell{3, -4};
    // The constructor takes w first, so this is the identity rotation, written as x 0, y 0, z 0, w
    // 1.
    Quaternion rotation{1, 0, 0, 0};
    Color tint{1, 0.5f, 0, 1};
    Rect area{0, 0, 10, 20};
    // A line from 0 to 2 over one unit of time has slope 2, which is the tangent both keys carry.
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 2);
    Gradient gradient;
    Point point{1, 2};
    std::vector<Point> points{{1, 1}, {2, 2}};
    std::vector<std::string> names{"a", "b"};
    // vector<bool> packs its elements and can't hand out a bool&, so a visitor can't treat it like
    // the other lists.
    std::vector<bool> bits{true, false, true};
    std::vector<std::vector<int>> grid{{1, 2}, {}, {3}};
    FakeAssetRef weapon;
    Ref<GameObject> target;
    template <class V> void Fields(V& v) {
        v("flag", flag); v("count", count); v("big", big); v("mask", mask); v("ratio", ratio);
        v("precise", precise); v("text", text); v("mode", mode); v("v2", v2); v("v3", v3); v("v4", v4);
        v("cell", cell); v("rotation", rotation); v("tint", tint); v("area", area); v("curve", curve);
        v("gradient", gradient); v("point", point); v("points", points); v("names", names); v("bits", bits);
        v("grid", grid); v("weapon", weapon); v("target", target);
    }
};

}  // namespace tf::test
