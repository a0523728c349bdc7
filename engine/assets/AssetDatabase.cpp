/*
 * Turns content paths into shared asset objects. A path is reduced to a canonical form without
 * extension, which keys both the loaded assets and the remembered failures; FileOf then finds the
 * file, Build makes the object, and TryLoad caches it and fills in its fields. Built-in assets are
 * looked up before files and live outside that cache, so Clear leaves them alone. ExpectLater and
 * Arrived deal with files that land after a first load: the object already handed out is read
 * again in place, so whoever holds it keeps a valid pointer.
 */
#include "engine/assets/AssetDatabase.h"

#include "engine/app/EngineLoop.h"
#include "engine/assets/ContentPath.h"
#include "engine/assets/ContentProblems.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/Application.h"
#include "engine/reflect/JsonOverwriter.h"
#include "engine/reflect/TypeRegistry.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tf {

TF_REGISTER_TYPE(Prefab, "Prefab");

namespace fs = std::filesystem;

namespace {
// IsMissing recognises a "not found" error by this prefix alone, so messages for other failures
// must not begin with it.
constexpr std::string_view kMissing = "no asset '";

struct Cache {
    std::string root;  // the content root the entries came from
    std::unordered_map<std::string, std::shared_ptr<Asset>> loaded;
    // Canonical path to error message. A repeated request gets the stored message without touching
    // the disk, until Arrived, Clear or a new content root drops the entry.
    std::unordered_map<std::string, std::string> failed;
    // Holds file names with their extension, unlike the other tables here, which use canonical
    // paths.
    std::unordered_set<std::string> later;     // files still on their way (ExpectLater)
    std::unordered_set<std::string> standIns;  // assets loaded from one of those: read again when it lands
};
Cache& C() {
    // Never destroyed: assets are Objects, and the object table may be gone by the time static
    // destructors would reach a cache.
    static Cache* c = new Cache;
    return *c;
}

// Loaders for files that are not JSON, and the built-in assets. Filled at start-up by static
// registrations, so they live in function statics (never destroyed, like the cache).
struct Loaders {
    // The order matters: LoaderOf, Canonical and FileOf all take the first entry that fits.
    std::vector<std::pair<std::string, AssetDatabase::FileLoader>> files;  // extension, loader
    std::unordered_map<std::string, AssetDatabase::BuiltinMaker> makers;
    // Filled on first request by Builtin.
    std::unordered_map<std::string, std::shared_ptr<Asset>> builtins;
};
Loaders& L() {
    static Loaders* l = new Loaders;
    return *l;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Null means no registered loader takes the file, which sends Build down its JSON path.
AssetDatabase::FileLoader LoaderOf(std::string_view file) {
    for (const auto& [extension, loader] : L().files)
        if (EndsWith(file, extension)) return loader;
    return nullptr;
}

std::string StemOf(const std::string& canonical) {
    auto slash = canonical.find_last_of('/');
    return slash == std::string::npos ? canonical : canonical.substr(slash + 1);
}

// Makes the object but does not read the fields of a JSON asset; TryLoad does that after caching
// it. `json` stays null when a file loader made the asset, which is how TryLoad knows there are no
// JSON fields to read. On failure the result is null and `error` begins with the file name.
std::shared_ptr<Asset> Build(const std::string& canonical, const std::string& file, std::string& error,
                             std::shared_ptr<JsonDocument>& json) {
    if (AssetDatabase::FileLoader loader = LoaderOf(file)) {
        std::shared_ptr<Asset> asset = loader(file, error);
        if (!asset) {
            if (error.empty()) error = file + ": cannot be read";
            return nullptr;
        }
        asset->SetName(StemOf(canonical));
        return asset;
    }
    std::string text;
    if (!AssetDatabase::ReadContentFile(file, text, error)) return nullptr;
    json = std::make_shared<JsonDocument>();
    std::string parseError;
    if (!json->Parse(text, parseError)) {
        error = file + ": " + parseError;
        return nullptr;
    }
    if (!json->root().IsObject()) {
        error = file + ": expected a JSON object";
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    if (EndsWith(file, ".prefab.json")) {
        auto prefab = std::make_shared<Prefab>();
        // A prefab keeps the parsed document as its description, so it needs no "$type" and
        // TryLoad skips the field reading for it.
        prefab->SetDescription(json, file);
        asset = prefab;
    } else {
        JsonNode type = json->root().Find("$type");
        if (!type) {
            error = file + ": $type: missing (an asset file names its class)";
            return nullptr;
        }
        if (!type.IsString()) {
            error = file + ": $type: expected a string";
            return nullptr;
        }
        std::string name(type.AsString());
        const TypeInfo* info = TypeRegistry::Find(name);
        if (!info) {
            error = file + ": $type: unknown asset type '" + name + "'";
            return nullptr;
        }
        // Component types are turned down before anything is created. For other types the object
        // has to be made first, since only the cast shows whether it is an Asset; if it is not,
        // `made` frees it on return.
        std::unique_ptr<Object> made = info->create && !info->IsComponent() ? info->create() : nullptr;
        auto* raw = dynamic_cast<Asset*>(made.get());
        // A Prefab named through "$type" is refused, because only the .prefab.json branch gives a
        // prefab its description.
        if (!raw || dynamic_cast<Prefab*>(raw)) {
            error = file + ": $type: '" + name + "' is not an asset type";
            return nullptr;
        }
        // `raw` points to the same object, so `made` must let go before the shared pointer takes
        // over, or it would be deleted twice.
        made.release();
        asset.reset(raw);
    }
    asset->SetName(StemOf(canonical));
    return asset;
}
}  // namespace

std::string AssetDatabase::ContentRoot() {
    const std::string& set = Application::contentPath();
    if (!set.empty()) return set;
    return "_Game";  // the engine's start sets the one beside the executable
}

// Gives the different spellings of one asset the same cache key. For example
// ".\Data\Weapons\Axe1.json" becomes "./Data/Weapons/Axe1.json" and then "Data/Weapons/Axe1". A
// path made only of slashes ends up empty, which FileOf and TryLoad treat as naming no file.
std::string AssetDatabase::Canonical(std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    while (p.rfind("./", 0) == 0) p.erase(0, 2);
    while (!p.empty() && p.front() == '/') p.erase(0, 1);
    // The longer suffix is tested first because it also ends in ".json": otherwise
    // "Axe1.prefab.json" would be cut to "Axe1.prefab". The 12 and 5 are the lengths of the two
    // suffixes.
    if (EndsWith(p, ".prefab.json")) {
        p.resize(p.size() - 12);
    } else if (EndsWith(p, ".json")) {
        p.resize(p.size() - 5);
    } else {
        for (const auto& entry : L().files) {
            const std::string& extension = entry.first;
            // The strict comparison keeps a name that consists of the extension alone from being
            // cut to nothing.
            if (p.size() > extension.size() && EndsWith(p, extension)) {
                p.resize(p.size() - extension.size());
                break;
            }
        }
    }
    return p;
}

// Returns the file relative to the content root, with its extension, or an empty string. When
// several files share a stem, .json wins over .prefab.json, and both win over the registered
// extensions in their order of registration.
std::string AssetDatabase::FileOf(std::string_view path) {
    std::string canonical = Canonical(path);
    if (canonical.empty()) return {};
    std::error_code ec;
    std::string why;
    fs::path resolved;
    // A path that leaves the root names no file; ReadContentFile says why when it is read.
    auto exists = [&](const std::string& candidate) {
        return ResolveContentPath(candidate, resolved, why) && fs::is_regular_file(resolved, ec);
    };
    for (const char* ext : {".json", ".prefab.json"}) {
        std::string candidate = canonical + ext;
        if (exists(candidate)) return candidate;
    }
    for (const auto& entry : L().files) {
        std::string candidate = canonical + entry.first;
        if (exists(candidate)) return candidate;
    }
    return {};
}

// `text` is written only on success. Both the path check and the size check come before the file
// is opened.
bool AssetDatabase::ReadContentFile(const std::string& relativeFile, std::string& text, std::string& error) {
    fs::path resolved;
    std::string why;
    if (!ResolveContentPath(relativeFile, resolved, why)) {
        error = relativeFile + ": refused: " + why;
        return false;
    }
    std::error_code ec;
    // Checking the size first avoids pulling an oversized file into memory. If the size cannot be
    // read, the check is skipped and opening the file decides. The shift by 20 turns bytes into
    // MiB.
    if (const auto bytes = fs::file_size(resolved, ec); !ec && bytes > kMaxContentFileBytes) {
        error = relativeFile + ": " + std::to_string(bytes) + " bytes; a content file may be at most " +
                std::to_string(kMaxContentFileBytes >> 20) + " MiB";
        return false;
    }
    std::ifstream in(resolved, std::ios::binary);
    if (!in) {
        error = relativeFile + ": cannot be opened";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = relativeFile + ": cannot be read";
        return false;
    }
    text = ss.str();
    return true;
}

bool AssetDatabase::IsMissing(const std::string& error) { return error.rfind(kMissing, 0) == 0; }

std::string AssetDatabase::WrongTypeMessage(const Asset& asset, std::string_view expected) {
    std::string_view actual = asset.TypeName();
    return "asset '" + asset.assetPath() + "' is a " + std::string(actual.empty() ? "different type" : actual) +
           ", not a " + std::string(expected);
}

// Looks in a fixed order: sub-asset, built-in, loaded, failed, then the disk. Failure gives null
// and, if `error` is set, the reason. Standard exceptions thrown on the way are turned into such a
// reason too, and are not stored among the failures.
std::shared_ptr<Asset> AssetDatabase::TryLoad(std::string_view path, std::string* error) {
    std::string why;
    std::shared_ptr<Asset> result;
    try {
        Cache& c = C();
        std::string root = ContentRoot();
        // Entries belong to one root, so a changed root empties the cache. Clear also blanks
        // `root`, and ContentRoot never returns an empty path, so the first load after a shutdown
        // comes through here again and registers Clear for the new run.
        if (c.root != root) {
            c.loaded.clear();
            c.failed.clear();
            c.root = root;
            EngineLoop::AtShutdown(&AssetDatabase::Clear);
        }
        // "Model#Part": a sub-asset of a model file's prefab.
        if (auto hash = path.find('#'); hash != std::string_view::npos) {
            // The base goes through TryLoad itself, so the model is read once and shared by its
            // parts.
            std::string base = Canonical(path.substr(0, hash));
            std::string_view part = path.substr(hash + 1);
            std::string baseError;
            auto prefab = std::dynamic_pointer_cast<Prefab>(TryLoad(base, &baseError));
            if (auto sub = prefab ? prefab->FindSubAsset(part) : nullptr) {
                // The path is stamped the first time the part is requested; later requests find it
                // set.
                if (sub->assetPath_.empty()) sub->assetPath_ = base + "#" + std::string(part);
                return sub;
            }
            // A prefab without that part counts as missing, while a base that failed to load
            // passes its own error on. Neither is stored in `failed` under the "#" path.
            why = prefab ? std::string(kMissing) + base + "#" + std::string(part) + "'" : baseError;
            if (error) *error = why;
            return nullptr;
        }
        std::string canonical = Canonical(path);
        // Checked before the cache and the disk, so a built-in hides a content file of the same
        // path.
        if (auto builtin = Builtin(canonical)) return builtin;
        if (auto it = c.loaded.find(canonical); it != c.loaded.end()) return it->second;
        if (auto it = c.failed.find(canonical); it != c.failed.end()) {
            if (error) *error = it->second;
            return nullptr;
        }
        std::string file = canonical.empty() ? std::string() : FileOf(canonical);
        std::shared_ptr<JsonDocument> json;
        fs::path ignored;
        // FileOf returns an empty string both for a path that leaves the root and for one that is
        // simply absent. Resolving again separates the two, so that IsMissing is true only for the
        // second.
        if (file.empty() && !canonical.empty() && !ResolveContentPath(canonical, ignored, why)) {
            why = "asset '" + std::string(path) + "': refused: " + why;
        } else if (file.empty()) {
            why = std::string(kMissing) + canonical + "'";
        } else if (++filesLoaded_, (result = Build(canonical, file, why, json))) {
            // filesLoaded_ was raised before Build ran, so it counts attempts, including those
            // that failed.
            result->assetPath_ = canonical;
            // Cached before its fields are read, so references back to it (cycles) find it.
            c.loaded.emplace(canonical, result);
            // The file is still expected to be replaced, so Arrived must read this asset again.
            if (c.later.count(file)) c.standIns.insert(canonical);
            if (json && !dynamic_cast<Prefab*>(result.get())) {
                Asset* raw = result.get();
                RecordRef record{raw, [](void* o, FieldVisitor& v) { static_cast<Asset*>(o)->Visit(v); }};
                ReadOptions options;
                options.reportUnknown = true;
                ReadResult read = JsonOverwriter::Overwrite(json->root(), record, options);
                TypeRegistry::Validate(*raw, read.problems);
                // Reading and validation add to one list of problems, which is reported but does
                // not fail the load: the asset is still returned with whatever was read.
                ContentProblems::Report(file, read.problems);
            }
            result->OnLoaded();
            return result;
        }
        // Stores refused and missing paths as well as files that did not build.
        c.failed.emplace(canonical, why);
    } catch (const std::exception& e) {
        why = std::string(path) + ": " + e.what();
        result.reset();
    }
    if (error) *error = why;
    return nullptr;
}

void AssetDatabase::ReportError(const std::string& error) { ContentProblems::Report(error); }

void AssetDatabase::RegisterFileLoader(std::string_view extension, FileLoader loader) {
    auto& files = L().files;
    for (auto& entry : files) {
        if (entry.first == extension) {
            // Replacing the loader in place keeps the extension's position, and with it its
            // precedence.
            entry.second = loader;
            return;
        }
    }
    files.emplace_back(std::string(extension), loader);
}

// The path is stored as given, but TryLoad looks it up in canonical form, so register it without
// extension or leading slash. A new maker has no effect once the old one's asset has been made.
void AssetDatabase::RegisterBuiltin(std::string_view path, BuiltinMaker make) {
    L().makers[std::string(path)] = make;
}

// Makes the asset on first request and hands out the same object from then on. A maker that
// returns null leaves nothing stored and is asked again next time.
std::shared_ptr<Asset> AssetDatabase::Builtin(std::string_view path) {
    Loaders& l = L();
    std::string key(path);
    if (auto it = l.builtins.find(key); it != l.builtins.end()) return it->second;
    auto maker = l.makers.find(key);
    if (maker == l.makers.end() || !maker->second) return nullptr;
    std::shared_ptr<Asset> asset = maker->second();
    if (!asset) return nullptr;
    asset->assetPath_ = key;
    l.builtins.emplace(std::move(key), asset);
    return asset;
}

namespace {
// Drops the asset objects that AssetRef fields hold (keeping their paths), so that assets referring to
// each other in a cycle are freed.
class ReleaseReferences final : public FieldVisitor {
public:
    void VisitBool(std::string_view, bool&) override {}
    void VisitInt(std::string_view, int&) override {}
    void VisitInt64(std::string_view, std::int64_t&) override {}
    void VisitUInt(std::string_view, std::uint32_t&) override {}
    void VisitFloat(std::string_view, float&) override {}
    void VisitDouble(std::string_view, double&) override {}
    void VisitString(std::string_view, std::string&) override {}
    // Records and lists are walked into, so references nested inside them are released as well.
    void VisitRecord(std::string_view, RecordRef record) override { record.Visit(*this); }
    void VisitList(std::string_view, ListRef list) override {
        for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }
    // The path is copied into a new string before SetPath changes the reference it came from.
    void VisitAsset(std::string_view, AssetRefBase& ref) override { ref.SetPath(std::string(ref.path())); }
    void VisitObjectRef(std::string_view, RefSlot) override {}
    void VisitVector2(std::string_view, Vector2&) override {}
    void VisitVector3(std::string_view, Vector3&) override {}
    void VisitVector4(std::string_view, Vector4&) override {}
    void VisitVector2Int(std::string_view, Vector2Int&) override {}
    void VisitQuaternion(std::string_view, Quaternion&) override {}
    void VisitColor(std::string_view, Color&) override {}
    void VisitRect(std::string_view, Rect&) override {}
    void VisitCurve(std::string_view, AnimationCurve&) override {}
    void VisitGradient(std::string_view, Gradient&) override {}
};

// The map is moved out first: `owned` keeps each asset alive while the references are dropped, so
// none is destroyed during its own visit. If A and B refer to each other, each has two owners; the
// visits remove one and the end of `owned` removes the other. Assets held elsewhere survive, but
// their references then hold only paths.
void ReleaseAll(std::unordered_map<std::string, std::shared_ptr<Asset>>& loaded) {
    auto owned = std::move(loaded);
    loaded.clear();
    ReleaseReferences release;
    for (auto& [path, asset] : owned)
        if (asset) asset->Visit(release);
}
}  // namespace

// Names must be spelled as FileOf returns them, relative to the root and with extension
// ("Data/Weapons/Axe1.json"), because TryLoad compares them as they are.
void AssetDatabase::ExpectLater(const std::vector<std::string>& files) {
    Cache& c = C();
    for (const std::string& f : files) {
        if (f.empty()) continue;
        c.later.insert(f);
        // Loaded already from what is there now: that is a stand-in too until the file lands.
        if (const std::string canonical = Canonical(f); c.loaded.count(canonical)) c.standIns.insert(canonical);
    }
}

bool AssetDatabase::Arriving(std::string_view path) {
    const auto& later = C().later;
    if (later.empty()) return false;
    const std::string canonical = Canonical(path);
    if (canonical.empty()) return false;
    // The set holds file names while the caller may give a bare asset path, so each known
    // extension is tried. The plain lookup catches files whose extension no loader has registered,
    // since Canonical leaves those uncut.
    if (later.count(canonical + ".json") || later.count(canonical + ".prefab.json") || later.count(canonical)) return true;
    for (const auto& entry : L().files)
        if (later.count(canonical + entry.first)) return true;
    return false;
}

void AssetDatabase::Arrived(const std::vector<std::string>& files) {
    Cache& c = C();
    for (const std::string& file : files) {
        c.later.erase(file);
        const std::string canonical = Canonical(file);
        // Forgetting the failure lets the next TryLoad look at the disk again.
        c.failed.erase(canonical);
        auto it = c.loaded.find(canonical);
        if (!c.standIns.erase(canonical) || it == c.loaded.end() || !it->second) continue;
        std::string error;
        // A failed reread is only reported; the object stays in the cache and is not tried again
        // unless the file is announced once more.
        if (!it->second->ReadAgain(file, error)) ContentProblems::Report(error);
    }
}

void AssetDatabase::Clear() {
    Cache& c = C();
    c.failed.clear();
    c.root.clear();
    c.standIns.clear();
    ReleaseAll(c.loaded);
}

}  // namespace tf
