// FileSceneSource: scenes from files. The scene list is _Game/Resources/BuildSettings.json; loading a
// build index reads Scenes/<name>.scene.json over the next frames: the file is read and parsed on the
// frame after the call, objects are built (up to kObjectsPerFrame a frame) while progress climbs to 0.9,
// and on a later frame references are set, the objects wake and the scene manager completes the load.
// Loads run one after another, in the order asked. With allowSceneActivation false a load waits at 0.9.
//   FileSceneSource::Install();                        // once per engine run
//   auto op = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
//   FileSceneSource::LoadStartScene("Level01");        // the boot: build index 0, or a named scene
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/scene/Scene.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class SceneLoader;

class FileSceneSource final : public SceneSource, public EngineService {
public:
    static constexpr int kObjectsPerFrame = 1000;

    FileSceneSource();
    ~FileSceneSource() override;

    // The running engine's source, installed in the SceneManager, with the scene list refreshed.
    static FileSceneSource& Install();
    // Installs the source and starts loading the start scene: build index 0, or the scene named
    // ("Level01", "Scenes/Level01" or a file path below the content root) when given. A named scene
    // that BuildSettings does not list is added after the listed ones. Null (reported) when there is
    // no such scene.
    static std::shared_ptr<AsyncOperation> LoadStartScene(std::string_view name = {});

    // Takes the scene list from BuildSettings (scenes added with AddScene are dropped).
    void Refresh();
    // The build index of a scene by name or path; -1 when it is not listed.
    int BuildIndexOf(std::string_view nameOrPath) const;
    // Adds a scene file after the listed ones (if its file exists and it is not listed yet); its build
    // index, or -1 when there is no such file.
    int AddScene(std::string_view nameOrPath);

    int sceneCountInBuildSettings() const override { return static_cast<int>(files_.size()); }
    std::string NameOfBuildIndex(int buildIndex) const override;
    std::string PathOfBuildIndex(int buildIndex) const override;
    void Load(int buildIndex, Scene& scene, AsyncOperation& op, std::function<void()> done) override;

    // Loads still running.
    int pendingLoads() const { return static_cast<int>(jobs_.size()); }

private:
    struct Job;
    void Tick();
    bool Step(Job& job);
    std::vector<std::string> files_;  // by build index, relative to the content root
    std::deque<std::unique_ptr<Job>> jobs_;
    bool hooked_ = false;
};

}  // namespace tf
