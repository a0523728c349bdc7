/*
 * Turns a scene's build index into engine calls and answers whether that index can be loaded.
 * Loading, unloading and lookup pass the index straight to the SceneManager, while IsInBuild and
 * Arriving first check its range and then ask the scene source for the file behind it.
 */
#include "MorvalenTools/loader/SceneReference.h"

#include "engine/assets/AssetDatabase.h"

#include <fmt/format.h>

#include <filesystem>

namespace MorvalenTools::LoaderManager {

std::shared_ptr<tf::AsyncOperation> SceneReference::LoadSceneAsync() const {
    return tf::SceneManager::LoadSceneAsync(sceneBuildIndex, tf::LoadSceneMode::Additive);
}

std::shared_ptr<tf::AsyncOperation> SceneReference::UnloadSceneAsync() const {
    return tf::SceneManager::UnloadSceneAsync(sceneBuildIndex);
}

tf::Scene* SceneReference::LoadedScene() const { return tf::SceneManager::GetSceneByBuildIndex(sceneBuildIndex); }

bool SceneReference::IsInBuild(std::string* why) const {
    // With no SceneManager bound the count is 0, so every index is refused.
    const int count = tf::SceneManager::bound() ? tf::SceneManager::sceneCountInBuildSettings() : 0;
    if (sceneBuildIndex < 0 || sceneBuildIndex >= count) {
        if (why) *why = fmt::format("build index {} is not a scene of the build ({} scenes)", sceneBuildIndex, count);
        return false;
    }
    // A scene file of the build must be on disk; other sources (built in code) are taken at their word.
    tf::SceneSource* source = tf::SceneManager::source();
    const std::string file = source ? source->PathOfBuildIndex(sceneBuildIndex) : "";
    constexpr std::string_view ext = ".scene.json";
    // The size test comes first because the subtraction is unsigned and would wrap for a path
    // shorter than the extension. "A.scene.json" counts as a file, a path without that ending does
    // not and skips the disk test.
    const bool isFile = file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0;
    std::error_code ec;
    // An empty path means no source or no scene for the index, and is refused whatever its kind.
    // The error_code overload keeps a file system failure from throwing; it then counts as a
    // missing file.
    if (file.empty() ||
        (isFile && !std::filesystem::is_regular_file(std::filesystem::path(tf::AssetDatabase::ContentRoot()) / file, ec))) {
        if (why) *why = fmt::format("the scene file {} of build index {} is missing", file, sceneBuildIndex);
        return false;
    }
    return true;
}

bool SceneReference::Arriving() const {
    const int count = tf::SceneManager::bound() ? tf::SceneManager::sceneCountInBuildSettings() : 0;
    // An index outside the build is not arriving, so the source is asked only about valid ones.
    if (sceneBuildIndex < 0 || sceneBuildIndex >= count) return false;
    tf::SceneSource* source = tf::SceneManager::source();
    const std::string file = source ? source->PathOfBuildIndex(sceneBuildIndex) : "";
    return !file.empty() && tf::AssetDatabase::Arriving(file);
}

}  // namespace MorvalenTools::LoaderManager
