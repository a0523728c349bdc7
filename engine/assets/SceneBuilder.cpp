/*
 * Turns JSON object descriptions into live objects in two passes. Build walks a description from
 * the top down, creating each object, then its components, then its children; on the way ids go
 * into ids_ and components whose fields hold a reference go into pending_. ResolveReferences reads
 * those components again with every id known, and Activate switches the roots on, so the calls
 * belong in that order. A prefab instance is made by an inner builder with its own id table, which
 * hands its roots to the outer one. Bad content is reported with its path and skipped or replaced
 * by a default.
 */
#include "engine/assets/SceneBuilder.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentProblems.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tf {

namespace {
// Build and CountObjects stop at the same level: a top object is level 0, and one at level 65 is
// refused. This also bounds the recursion through Build and AddChildren.
constexpr int kMaxDepth = 64;        // nesting of children
constexpr std::size_t kMaxPrefabs = 16;  // nesting of prefab instances
// Components on one object: each new one may look through the others (requirements, lookups), so a
// list of thousands costs minutes; the richest authored object has a handful.
constexpr std::size_t kMaxComponents = 64;
constexpr float kMaxCoordinate = 100000;  // metres from the origin, on each axis
constexpr float kMaxScale = 10000;

// An empty path means the top of the file, so "layer" stays "layer", while "objects[3]" gives
// "objects[3].layer".
std::string Join(const std::string& path, std::string_view member) {
    return path.empty() ? std::string(member) : path + "." + std::string(member);
}
std::string Index(const std::string& path, std::size_t i) { return fmt::format("{}[{}]", path, i); }

// The pointer goes into the record as a Component*, so the cast back from void* must name that
// same type. The record does not own the component; whoever keeps it must check that the component
// still exists.
RecordRef RecordOf(Component& c) {
    return {&c, [](void* o, FieldVisitor& v) { static_cast<Component*>(o)->Visit(v); }};
}

// Used only to report unknown members. A new member has to be listed here as well as read, or it
// would work and still be reported.
bool IsKnownObjectMember(std::string_view key) {
    static constexpr std::string_view known[] = {"$id", "$prefab", "name", "tag", "layer", "active", "position",
                                                 "rotation", "scale", "components", "children", "overrides"};
    return std::find(std::begin(known), std::end(known), key) != std::end(known);
}

// Wants exactly n numbers. On false, `out` may be partly written: [0, 90, "x"] has already stored
// 0 and 90.
bool Numbers(JsonNode a, float* out, std::size_t n) {
    if (!a.IsArray() || a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!a[i].IsNumber()) return false;
        double d = a[i].AsDouble();
        // Checked while still a double: converting a value outside float's range would be
        // undefined behaviour.
        if (!std::isfinite(d) || std::fabs(d) > 3.4e38) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}
}  // namespace

// The members set on the object itself rather than on a component. The initial values are what an
// object gets when its description leaves them out. Fields does not list rotation, because that
// comes in two forms and ReadHeader reads it by hand.
struct SceneBuilder::Header {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position{0};
    Quaternion rotation;
    Vector3 scale{1};
    template <class V> void Fields(V& v) {
        v("name", name);
        v("tag", tag);
        v("layer", layer);
        v("active", active);
        v("position", position);
        v("scale", scale);
    }
};

SceneBuilder::SceneBuilder(std::string file, Scene* scene) : file_(std::move(file)), scene_(scene) {}
SceneBuilder::~SceneBuilder() = default;

void SceneBuilder::Problem(const std::string& path, const std::string& message) {
    ContentProblems::Report(file_ + ": " + (path.empty() ? message : path + ": " + message));
}

void SceneBuilder::ReportAll(const std::vector<std::string>& problems) { ContentProblems::Report(file_, problems); }

// Keeps its own stack of descriptions with their levels instead of recursing. The description
// passed in counts as one, so an object with two childless children gives 3.
int SceneBuilder::CountObjects(JsonNode description) {
    int n = 0;
    std::vector<std::pair<JsonNode, int>> stack{{description, 0}};
    while (!stack.empty()) {
        auto [d, depth] = stack.back();
        stack.pop_back();
        ++n;
        JsonNode children = d.Find("children");
        if (children.IsArray() && depth < kMaxDepth)
            for (std::size_t i = 0; i < children.size(); ++i) stack.push_back({children[i], depth + 1});
    }
    return n;
}

// First read of a component's fields. References are only noticed here: ObjectRef raises
// sawReference_ during the read, and the component is then queued for ResolveReferences.
void SceneBuilder::ReadFields(Object& owner, RecordRef record, JsonNode json, const std::string& path) {
    ReadOptions options;
    options.hooks = this;
    options.pathPrefix = path;
    options.reportUnknown = true;
    // Shared with ObjectRef, so it must be lowered before each read; otherwise one component's
    // reference would queue the ones after it too.
    sawReference_ = false;
    ReadResult r = JsonOverwriter::Overwrite(json, record, options);
    std::vector<std::string> ranges;
    // Runs after the read so that it sees the values from the file. Its messages start at the
    // field, so the component's path is put in front of them below.
    TypeRegistry::Validate(owner, ranges);
    for (std::string& p : ranges) r.problems.push_back(path.empty() ? std::move(p) : path + "." + p);
    ReportAll(r.problems);
    // References are set in a second read, once every object of the file exists.
    if (sawReference_) pending_.push_back({&owner, record, json, path});
}

// Called by the JSON reader for each {"$id": n} it meets. In the first read it only raises the
// flag, since the target may come later in the file; while resolving it looks the id up and sets
// the field.
void SceneBuilder::ObjectRef(const RefSlot& slot, std::int64_t id, const std::string& path) {
    if (!resolving_) {
        sawReference_ = true;
        return;
    }
    auto it = ids_.find(id);
    // A registered object that no longer exists gives null here and is handled like an id that was
    // never given: the field is set to null and the problem reported.
    Object* target = it == ids_.end() ? nullptr : it->second.get();
    if (!target) {
        slot.Set(nullptr);
        Problem(path, fmt::format("no object with $id {}", id));
        return;
    }
    // Set returns false when the target does not fit the field; the rest only picks the message,
    // since a GameObject fails for lack of a component and a component for being the wrong type.
    if (slot.Set(target)) return;
    if (dynamic_cast<GameObject*>(target)) {
        Problem(path, fmt::format("object $id {} has no {}", id, slot.typeName()));
    } else {
        const TypeInfo* info = TypeRegistry::Of(*target);
        Problem(path, fmt::format("$id {} is a {}, not a {}", id, info ? info->name : std::string("different type"),
                                  slot.typeName()));
    }
}

// Members absent from the description keep what `header` holds on entry. Build passes defaults,
// while instances and overrides pass the object's present values, so one function serves both for
// creating and for changing.
void SceneBuilder::ReadHeader(JsonNode description, const std::string& path, Header& header) {
    // Kept for the fallback: layer 40 on an instance whose prefab has layer 8 is reported and goes
    // back to 8.
    int layer = header.layer;
    ReadOptions options;
    options.pathPrefix = path;
    ReadResult r = JsonOverwriter::Overwrite(description, RecordRef::Of(header), options);
    ReportAll(r.problems);
    if (header.layer < 0 || header.layer > 31) {
        Problem(Join(path, "layer"), "a layer is 0..31");
        header.layer = layer;
    }
    // A pose far outside any level puts the object out of sight and past what the physics can
    // represent: it is a content problem, and the object keeps the default pose.
    auto far = [](const Vector3& v, float most) {
        // Written as a negated "within" test so that NaN, which fails every comparison, also
        // counts as far.
        return !(std::fabs(v.x) <= most && std::fabs(v.y) <= most && std::fabs(v.z) <= most);
    };
    if (far(header.position, kMaxCoordinate)) {
        Problem(Join(path, "position"), fmt::format("lies farther than {} from the origin", kMaxCoordinate));
        header.position = Vector3(0);
    }
    if (far(header.scale, kMaxScale)) {
        Problem(Join(path, "scale"), fmt::format("is larger than {}", kMaxScale));
        header.scale = Vector3(1);
    }
    // Without the member, the rotation that came in with the header stays.
    JsonNode rot = description.Find("rotation");
    if (!rot) return;
    float p[4] = {0, 0, 0, 1};
    bool ok = false;
    // Numbers checks the length, so at most one of the two forms can match: three values are Euler
    // angles, four a quaternion.
    if (Numbers(rot, p, 3)) {
        header.rotation = Quaternion::Euler(p[0], p[1], p[2]);
        ok = true;
    } else if (Numbers(rot, p, 4)) {
        // The constructor takes w first, while the file lists it last: [0, 0, 0, 1] becomes w = 1
        // and x, y, z = 0.
        Quaternion q(p[3], p[0], p[1], p[2]);
        float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        // A quaternion of almost no length has no direction and cannot be normalized, so it is
        // reported. [0, 0, 0, 2] has length 2 and becomes the identity.
        if (len > 1e-6f) {
            header.rotation = Quaternion(q.w / len, q.x / len, q.y / len, q.z / len);
            ok = true;
        }
    }
    if (!ok) Problem(Join(path, "rotation"), "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
}

// Null for an object that is not top-level. The pointer goes into roots_, so it must not be kept
// across anything that adds a root.
SceneBuilder::Root* SceneBuilder::FindRoot(GameObject* object) {
    // From the back: the object asked about is nearly always the one just built.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if (it->object.get() == object) return &*it;
    return nullptr;
}

// Reads an object's present state back into a header, so that a later ReadHeader changes only the
// members named in the JSON.
SceneBuilder::Header SceneBuilder::HeaderOf(GameObject& object) {
    Header h;
    h.name = object.name();
    h.tag = object.tag();
    h.layer = object.layer();
    Root* root = FindRoot(&object);
    // A root is held inactive while it is built, so activeSelf would give false whatever the file
    // says; its authored flag is in roots_.
    h.active = root ? root->active : object.activeSelf();
    h.position = object.transform()->localPosition();
    h.rotation = object.transform()->localRotation();
    h.scale = object.transform()->localScale();
    return h;
}

// For a root the active flag is only stored, to be applied by Activate. Setting it on the object
// here would wake it before its components and references are in place.
void SceneBuilder::ApplyHeader(GameObject& object, const Header& header, bool topLevel) {
    object.SetName(header.name);
    object.SetTag(header.tag);
    object.SetLayer(header.layer);
    Transform* t = object.transform();
    t->SetLocalPosition(header.position);
    t->SetLocalRotation(header.rotation);
    t->SetLocalScale(header.scale);
    if (Root* root = topLevel ? FindRoot(&object) : nullptr)
        root->active = header.active;
    else
        object.SetActive(header.active);
}

// Ids of objects and components share one table, so a number may be used once among both.
void SceneBuilder::RegisterId(JsonNode holder, Object& object, const std::string& path) {
    JsonNode id = holder.Find("$id");
    if (!id) return;
    if (!id.IsInteger() || id.IsUnsigned()) {
        Problem(Join(path, "$id"), "expected an integer");
        return;
    }
    auto n = id.AsInt();
    // emplace does not replace an entry, so when an id is used twice the first holder keeps it and
    // references go there.
    auto [it, inserted] = ids_.emplace(n, Ref<Object>(&object));
    if (!inserted) Problem(Join(path, "$id"), fmt::format("$id {} is used twice", n));
}

// Adds the listed components in order. A bad entry is reported and skipped, and the rest still go
// on.
void SceneBuilder::AddComponents(GameObject& object, JsonNode list, const std::string& path) {
    if (!list.IsArray()) {
        Problem(path, "expected an array");
        return;
    }
    if (list.size() > kMaxComponents)
        Problem(path, std::to_string(list.size()) + " components; an object has at most " + std::to_string(kMaxComponents) +
                          " (the others are left out)");
    for (std::size_t i = 0; i < list.size() && i < kMaxComponents; ++i) {
        JsonNode c = list[i];
        std::string cpath = Index(path, i);
        if (!c.IsObject()) {
            Problem(cpath, "expected an object");
            continue;
        }
        JsonNode type = c.Find("$type");
        if (!type || !type.IsString()) {
            Problem(cpath, type ? "$type: expected a string" : "$type is missing");
            continue;
        }
        std::string name(type.AsString());
        if (name == "Transform") continue;  // every object has one; its pose is on the object
        const TypeInfo* info = TypeRegistry::Find(name);
        // A registered type that is no component, or has no create function, is reported like an
        // unknown name.
        if (!info || !info->IsComponent() || !info->create) {
            Problem(Join(cpath, "$type"), "unknown component type '" + name + "'");
            continue;
        }
        std::unique_ptr<Object> made = info->create();
        auto* raw = dynamic_cast<Component*>(made.get());
        if (!raw) continue;
        // Ownership moves from the Object pointer to a Component pointer. The release comes only
        // after the cast succeeded: before that, `made` still frees the object on the early
        // continue.
        made.release();
        Component* component = object.AddComponent(std::unique_ptr<Component>(raw), info->traits());
        // Only a Behaviour can be switched off. On other components a boolean here is accepted and
        // has no effect.
        if (JsonNode enabled = c.Find("enabled")) {
            auto* b = dynamic_cast<Behaviour*>(component);
            if (!enabled.IsBool())
                Problem(Join(cpath, "enabled"), "expected a boolean");
            else if (b)
                b->SetEnabled(enabled.AsBool());
        }
        RegisterId(c, *component, cpath);
        ReadFields(*component, RecordOf(*component), c, cpath);
    }
}

// depth_ is raised only around this loop, so it equals the number of child lists around the
// current object. A child that cannot be built returns null, which is ignored, and its siblings
// are still built.
void SceneBuilder::AddChildren(GameObject& object, JsonNode list, const std::string& path) {
    if (!list.IsArray()) {
        Problem(path, "expected an array");
        return;
    }
    ++depth_;
    for (std::size_t i = 0; i < list.size(); ++i) Build(list[i], &object, Index(path, i));
    --depth_;
}

GameObject* SceneBuilder::Build(JsonNode description, GameObject* parent, const std::string& path,
                                const std::string& defaultName) {
    if (depth_ > kMaxDepth) {
        Problem(path, "objects nested too deeply");
        return nullptr;
    }
    if (!description.IsObject()) {
        Problem(path, "expected an object");
        return nullptr;
    }
    // Comes after the depth check, so instances count towards the nesting limit too, and before
    // the member check, which would report "overrides".
    if (description.Find("$prefab")) return BuildInstance(description, parent, path);
    // Unknown members are only reported; the object is built all the same. "overrides" is tested
    // first because it is in the known list.
    for (std::size_t k = 0; k < description.size(); ++k) {
        std::string_view key = description.KeyAt(k);
        if (key == "overrides")
            Problem(Join(path, key), "only a prefab instance ($prefab) has overrides");
        else if (!IsKnownObjectMember(key))
            Problem(path, "unknown member '" + std::string(key) + "'");
    }
    Header header;
    // Set before the read, so it lasts only when the description gives no name.
    header.name = defaultName;
    ReadHeader(description, path, header);
    GameObject* object = GameObject::Create(header.name, scene_);
    ++objectsBuilt_;
    if (parent) {
        object->transform()->SetParent(parent->transform(), false);
    } else {
        // Done before any component is added, so nothing wakes half built. The root must be in
        // roots_ before ApplyHeader, which looks for it there to store the flag.
        object->SetActive(false);
        roots_.push_back({object, header.active});
    }
    ApplyHeader(*object, header, !parent);
    RegisterId(description, *object, path);
    if (JsonNode c = description.Find("components"))
        AddComponents(*object, c, Join(path, "components"));
    if (JsonNode c = description.Find("children"))
        AddChildren(*object, c, Join(path, "children"));
    return object;
}

// The inner builder starts with an empty id table, so two instances of one prefab, or a prefab and
// the outer file, can use the same ids without a clash.
GameObject* SceneBuilder::BuildPrefab(const Prefab& prefab, GameObject* parent, const std::string& path) {
    std::string canonical = prefab.assetPath();
    SceneBuilder inner(prefab.file(), scene_);
    // The inner builder inherits the enclosing prefabs and the depth, so cycles and both nesting
    // limits are checked across files and not per file.
    inner.prefabStack_ = prefabStack_;
    inner.prefabStack_.push_back(canonical);
    inner.depth_ = depth_;
    GameObject* root = inner.Build(prefab.root(), parent, path, prefab.name());
    // Has to happen now: the ids and pending reads are lost with the inner builder at the end of
    // this function.
    inner.ResolveReferences();
    objectsBuilt_ += inner.objectsBuilt_;
    // Without this the outer builder could neither find the instance's root in HeaderOf and
    // ApplyHeader nor activate it.
    roots_.insert(roots_.end(), inner.roots_.begin(), inner.roots_.end());
    return root;
}

// Builds the prefab whole, then lays the instance's own members over it: header, added components,
// added children, and overrides last, so that an override can also target a child added here.
GameObject* SceneBuilder::BuildInstance(JsonNode description, GameObject* parent, const std::string& path) {
    JsonNode ref = description.Find("$prefab");
    std::string refPath = Join(path, "$prefab");
    if (!ref.IsString()) {
        Problem(refPath, "expected a prefab path");
        return nullptr;
    }
    std::string canonical = AssetDatabase::Canonical(ref.AsString());
    // With A holding B and B holding A, the stack is A, B when the inner A is met, so it is
    // refused before anything is loaded.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), canonical) != prefabStack_.end()) {
        Problem(refPath, "prefab '" + canonical + "' contains itself");
        return nullptr;
    }
    if (prefabStack_.size() >= kMaxPrefabs) {
        Problem(refPath, "prefab instances nested too deeply");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<Asset> asset = AssetDatabase::TryLoad(canonical, &error);
    auto prefab = std::dynamic_pointer_cast<const Prefab>(asset);
    if (!prefab) {
        Problem(refPath, !asset ? (AssetDatabase::IsMissing(error) ? "no prefab '" + canonical + "'" : error)
                                : "'" + canonical + "' is not a prefab");
        return nullptr;
    }
    prefabs_.push_back(prefab);
    for (std::size_t k = 0; k < description.size(); ++k)
        if (!IsKnownObjectMember(description.KeyAt(k)))
            Problem(path, "unknown member '" + std::string(description.KeyAt(k)) + "'");

    // The path is empty because the inner builder's messages name the prefab's file, where the
    // description is the root.
    GameObject* root = BuildPrefab(*prefab, parent, "");
    if (!root) return nullptr;
    bool topLevel = !parent;
    // Starts from what the prefab gave the root, so an instance that names only "position" keeps
    // the prefab's name, layer and scale.
    Header header = HeaderOf(*root);
    ReadHeader(description, path, header);
    ApplyHeader(*root, header, topLevel);
    RegisterId(description, *root, path);
    if (JsonNode c = description.Find("components"))
        AddComponents(*root, c, Join(path, "components"));
    if (JsonNode c = description.Find("children"))
        AddChildren(*root, c, Join(path, "children"));
    if (JsonNode o = description.Find("overrides"))
        ApplyOverrides(*root, o, Join(path, "overrides"));
    return root;
}

// Each entry changes one object's header or one component's fields. A bad entry is reported and
// the next one still applies.
void SceneBuilder::ApplyOverrides(GameObject& root, JsonNode list, const std::string& path) {
    if (!list.IsArray()) {
        Problem(path, "expected an array");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonNode o = list[i];
        std::string opath = Index(path, i);
        if (!o.IsObject()) {
            Problem(opath, "expected an object");
            continue;
        }
        // A missing or empty "$target" means the instance's root.
        GameObject* target = &root;
        std::string targetName;
        if (JsonNode t = o.Find("$target")) {
            if (!t.IsString()) {
                Problem(Join(opath, "$target"), "expected a path below the instance (\"Body/Hand\")");
                continue;
            }
            targetName = std::string(t.AsString());
            if (!targetName.empty()) {
                Transform* found = root.transform()->Find(targetName);
                target = found ? found->gameObject() : nullptr;
            }
            if (!target) {
                Problem(Join(opath, "$target"), "no object '" + targetName + "' in the prefab instance");
                continue;
            }
        }
        JsonNode type = o.Find("$component");
        // Without "$component" the entry changes the object itself: {"$target": "Body", "active":
        // false} leaves the name, pose and layer of Body as they are.
        if (!type) {
            RegisterId(o, *target, opath);
            Header header = HeaderOf(*target);
            ReadHeader(o, opath, header);
            ApplyHeader(*target, header, target == &root);
            continue;
        }
        if (!type.IsString()) {
            Problem(Join(opath, "$component"), "expected a component type name");
            continue;
        }
        int index = 0;
        if (JsonNode n = o.Find("$index")) {
            // The range is checked on the wide integer, before the cast to int could cut it.
            if (!n.IsInteger() || n.AsInt() < 0 || n.AsInt() > 1000) {
                Problem(Join(opath, "$index"), "expected a component index");
                continue;
            }
            index = static_cast<int>(n.AsInt());
        }
        std::string name(type.AsString());
        const TypeInfo* info = TypeRegistry::Find(name);
        Component* component = nullptr;
        if (info) {
            // Counts only components that match the type. With "$index": 1 the first match
            // compares 0 with 1 and is passed over, and the second compares 1 with 1 and is taken.
            int seen = 0;
            for (const auto& c : target->components())
                if (info->isInstance && info->isInstance(*c) && seen++ == index) {
                    component = c.get();
                    break;
                }
        }
        if (!component) {
            Problem(Join(opath, "$component"),
                    fmt::format("no '{}' component{} on '{}'", name, index ? fmt::format(" #{}", index) : "",
                                targetName.empty() ? target->name() : targetName));
            continue;
        }
        // Goes into this builder's table, not the prefab's, so the outer file can refer to a part
        // inside the instance.
        RegisterId(o, *component, opath);
        ReadFields(*component, RecordOf(*component), o, opath);
    }
}

// Second read, in which ObjectRef sets fields instead of noting them. Every description the
// builder is to link must be built by now, or its ids are reported as missing.
void SceneBuilder::ResolveReferences() {
    resolving_ = true;
    for (const Pending& p : pending_) {
        // The record holds a plain pointer to the component, so it must not be used once the owner
        // is gone.
        if (!p.owner) continue;
        ReadOptions options;
        options.hooks = this;
        options.pathPrefix = p.path;
        // The same members again, now with every id known; the other problems were reported already.
        JsonOverwriter::Overwrite(p.json, p.record, options);
    }
    resolving_ = false;
    // Cleared so that another call does not repeat these reads. ids_ stays, so objects built later
    // can still refer to earlier ones.
    pending_.clear();
}

void SceneBuilder::Activate() {
    // Moved to a local list because SetActive runs game code, which must not disturb the list
    // being walked. That code may also destroy a later root, hence the null check. A second call
    // finds no roots and does nothing.
    auto roots = std::move(roots_);
    roots_.clear();
    for (Root& r : roots)
        if (r.object && r.active) r.object->SetActive(true);
}

}  // namespace tf
