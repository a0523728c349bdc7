// SceneBuilder: makes scene objects from their descriptions in scene and prefab files.
//   { "$id": 1, "name": "Player", "tag": "Player", "layer": 8, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],   // local; rotation in Euler degrees
//     "components": [ { "$type": "Health", "$id": 2, "enabled": true, "maxHealth": 100, "target": {"$id": 3} } ],
//     "children": [ ... ] }
// A prefab instance names its prefab and may change it:
//   { "$prefab": "Prefabs/Enemy", "$id": 10, "name": "Enemy A", "position": [0, 0, 12],
//     "components": [ ...added... ], "children": [ ...added... ],
//     "overrides": [ { "$target": "Body/Sword", "$component": "Weapon", "$id": 11, "damage": 5 },
//                    { "$target": "Body", "active": false } ] }
// {"$id": n} in a component field refers to the object or component with that id in the same file (a
// GameObject id given for a component reference means its first component of that type). A prefab's
// ids are its own: each instance resolves them among its own parts; overrides use the outer file's ids.
// Objects made at the top stay inactive until Activate(), so every field and reference is set before
// the first Awake.
#pragma once

#include "engine/assets/Prefab.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/reflect/JsonOverwriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tf {

class Scene;

class SceneBuilder final : private ReadHooks {
public:
    // `file` names the source in messages ("Scenes/Level01.scene.json"); top-level objects go into
    // `scene` (null: the active scene).
    SceneBuilder(std::string file, Scene* scene);
    ~SceneBuilder() override;
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Builds an object description and its subtree under `parent`, or as an inactive root when there
    // is none. `path` is where the description sits in the file ("objects[3]"); `defaultName` names an
    // object without "name". Null when nothing could be built (the problems are reported).
    GameObject* Build(JsonNode description, GameObject* parent, const std::string& path,
                      const std::string& defaultName = "GameObject");
    // Builds an instance of a prefab (its root gets the prefab's name unless the instance gives one).
    GameObject* BuildPrefab(const Prefab& prefab, GameObject* parent, const std::string& path);
    // Sets every {"$id": n} reference of what was built; dangling ones are reported.
    void ResolveReferences();
    // Gives each top-level object its authored active flag (Awake and OnEnable run now).
    void Activate();

    // Objects made so far (for load progress) and the number a description will make.
    int objectsBuilt() const { return objectsBuilt_; }
    static int CountObjects(JsonNode description);
    const std::string& file() const { return file_; }

private:
    struct Pending {
        Ref<Object> owner;
        RecordRef record;
        JsonNode json;
        std::string path;
    };
    struct Root {
        Ref<GameObject> object;
        bool active;
    };
    struct Header;

    void ObjectRef(const RefSlot& slot, std::int64_t id, const std::string& path) override;
    void Problem(const std::string& path, const std::string& message);
    void ReportAll(const std::vector<std::string>& problems);
    void ReadFields(Object& owner, RecordRef record, JsonNode json, const std::string& path);
    void ReadHeader(JsonNode description, const std::string& path, Header& header);
    void ApplyHeader(GameObject& object, const Header& header, bool topLevel);
    Header HeaderOf(GameObject& object);
    void RegisterId(JsonNode holder, Object& object, const std::string& path);
    void AddComponents(GameObject& object, JsonNode list, const std::string& path);
    void AddChildren(GameObject& object, JsonNode list, const std::string& path);
    GameObject* BuildInstance(JsonNode description, GameObject* parent, const std::string& path);
    void ApplyOverrides(GameObject& root, JsonNode list, const std::string& path);
    Root* FindRoot(GameObject* object);

    std::string file_;
    Scene* scene_;
    std::vector<std::string> prefabStack_;  // prefabs being built around this one (cycle check)
    int depth_ = 0;
    int objectsBuilt_ = 0;
    bool resolving_ = false;
    bool sawReference_ = false;
    std::unordered_map<std::int64_t, Ref<Object>> ids_;
    std::vector<Pending> pending_;
    std::vector<Root> roots_;
    std::vector<std::shared_ptr<const Prefab>> prefabs_;  // keeps their descriptions alive
};

}  // namespace tf
