#include "engine/assets/ContentCheck.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildSettings.h"
#include "engine/assets/ContentPath.h"
#include "engine/assets/ContentProblems.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/assets/SceneLoader.h"
#include "engine/platform/Application.h"
#include "engine/reflect/JsonOverwriter.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace tf {

namespace fs = std::filesystem;

namespace {
struct Rules {
    std::vector<std::pair<std::string, std::string>> required;  // file, why
    std::vector<ContentRule> rules;
};
// Built on the first call, so registrations made during static initialisation in other source
// files find it ready whatever order they run in.
Rules& R() {
    static Rules r;
    return r;
}

bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Asset files are the JSON files with a $type, and every JSON file of Resources/. A file that is not
// JSON at all is a problem wherever it is.
bool IsAssetFile(const std::string& relative) {
    if (relative.rfind("Resources/", 0) == 0) return true;
    std::string text, error;
    // An unreadable or unparsable file counts as an asset, so that the load in CheckContent fails
    // on it and reports why.
    if (!AssetDatabase::ReadContentFile(relative, text, error)) return true;
    JsonDocument json;
    if (!json.Parse(text, error)) return true;
    return static_cast<bool>(json.root().Find("$type"));
}

// Pictures, sounds, fonts and models: the files the game reads with a loader of their own.
bool IsMediaFile(const std::string& relative) {
    for (std::string_view ext : {".png", ".ogg", ".wav", ".ttf", ".otf", ".glb", ".gltf"})
        if (EndsWith(relative, ext)) return true;
    return false;
}

// Builds a scene or prefab into a scratch scene that is destroyed afterwards, waking nothing.
class Scratch {
public:
    // Members initialise in declaration order, so the active scene is read after the scratch scene
    // exists; the destructor therefore checks that the two differ before making the old one active
    // again.
    Scratch() : scene_(SceneManager::CreateScene("(content check)")), previous_(SceneManager::GetActiveScene()) {}
    ~Scratch() {
        SceneManager::UnloadSceneImmediate(scene_);
        if (previous_ && previous_ != scene_) SceneManager::SetActiveScene(previous_);
    }
    Scene& scene() { return *scene_; }

private:
    Scene* scene_;
    Scene* previous_;
};
}  // namespace

void RequireContentFile(std::string file, std::string why) {
    // The first reason given for a file is kept; a repeat is ignored.
    for (const auto& [f, w] : R().required)
        if (f == file) return;
    R().required.emplace_back(std::move(file), std::move(why));
}

void AddContentRule(ContentRule rule) {
    if (rule && std::find(R().rules.begin(), R().rules.end(), rule) == R().rules.end()) R().rules.push_back(rule);
}

std::vector<std::string> CheckContent(const std::string& root) {
    ContentProblems::Collector collector;
    std::string previousRoot = Application::contentPath();
    Application::SetContentPath(root);
    AssetDatabase::Clear();

    std::vector<std::string> files, media;
    std::error_code ec;
    bool exists = fs::is_directory(root, ec);
    if (!exists) {
        ContentProblems::Report(root + ": no such content folder");
    } else {
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            std::string relative = fs::relative(it->path(), root, ec).generic_string();
            // The game refuses a link that leaves the content root, so the check names it.
            fs::path resolved;
            std::string why;
            if (it->is_symlink(ec) && !ResolveContentPath(root, relative, resolved, why)) {
                ContentProblems::Report(relative + ": " + why + "; the game will not read it");
                continue;
            }
            if (IsMediaFile(relative) && it->is_regular_file(ec)) {
                media.push_back(relative);
                continue;
            }
            if (!EndsWith(relative, ".json")) continue;
            if (it->is_regular_file(ec))
                files.push_back(relative);
            else
                ContentProblems::Report(relative + ": is not a file (a folder or something else has its name)");
        }
    }
    std::sort(files.begin(), files.end());

    for (const std::string& conflict : TypeRegistry::Conflicts()) ContentProblems::Report(conflict);

    for (const std::string& file : files) {
        if (EndsWith(file, ".scene.json")) {
            Scratch scratch;
            SceneLoader loader(file, scratch.scene());
            if (loader.Read()) loader.BuildSome(1 << 30);
            loader.Finish(false);  // references are checked; nothing wakes
        } else if (EndsWith(file, ".prefab.json")) {
            std::string error;
            std::shared_ptr<Asset> asset = AssetDatabase::TryLoad(file, &error);
            auto prefab = std::dynamic_pointer_cast<Prefab>(asset);
            if (!prefab) {
                ContentProblems::Report(error);
                continue;
            }
            Scratch scratch;
            SceneBuilder builder(prefab->file(), &scratch.scene());
            builder.BuildPrefab(*prefab, nullptr, "");
        } else if (IsAssetFile(file)) {
            std::string error;
            std::shared_ptr<Asset> asset = AssetDatabase::TryLoad(file, &error);
            if (!asset) {
                ContentProblems::Report(error);
                continue;
            }
            std::vector<std::string> problems;
            for (ContentRule rule : R().rules) rule(*asset, problems);
            ContentProblems::Report(file, problems);
        }
    }

    // Every picture, sound, font and model is read and decoded as the game will, and the rules run on
    // it (a picture decodes in full, a streamed sound plays to its end).
    std::sort(media.begin(), media.end());
    for (const std::string& file : media) {
        // A file whose fault was named where it is used is not named again.
        const std::string path = AssetDatabase::Canonical(file);
        auto named = [&] {
            for (const std::string& p : collector.problems())
                if (p.find(path) != std::string::npos) return true;
            return false;
        };
        std::string error;
        std::shared_ptr<Asset> asset = AssetDatabase::TryLoad(file, &error);
        if (!asset) {
            if (!named()) ContentProblems::Report(error);
            continue;
        }
        std::vector<std::string> problems;
        for (ContentRule rule : R().rules) rule(*asset, problems);
        if (!problems.empty() && !named()) ContentProblems::Report(file, problems);
    }

    if (exists) {
        for (const auto& [file, why] : R().required) {
            if (!fs::exists(fs::path(root) / file, ec)) ContentProblems::Report(file + ": missing (" + why + ")");
        }
    }

    // Every scene the build lists must exist.
    auto settings = exists ? Resources::Load<BuildSettings>("BuildSettings") : nullptr;
    if (settings) {
        if (settings->scenes.empty())
            ContentProblems::Report("Resources/BuildSettings.json: scenes: must not be empty (build index 0 is the start scene)");
        for (std::size_t i = 0; i < settings->scenes.size(); ++i) {
            std::string file = BuildSettings::SceneFileOf(settings->scenes[i]);
            if (!fs::is_regular_file(fs::path(root) / file, ec))
                ContentProblems::Report("Resources/BuildSettings.json: scenes[" + std::to_string(i) + "]: no scene file " +
                                        file);
        }
    } else if (exists && !Resources::Exists("BuildSettings")) {
        ContentProblems::Report("Resources/BuildSettings.json: missing (it lists the game's scenes)");
    }

    AssetDatabase::Clear();
    Application::SetContentPath(previousRoot);
    // A prefab's problem shows again in every scene that uses it; list it once.
    std::vector<std::string> unique;
    for (const std::string& p : collector.problems())
        if (std::find(unique.begin(), unique.end(), p) == unique.end()) unique.push_back(p);
    return unique;
}

}  // namespace tf
