/*
 * Serves scene files to the scene manager by build index and spreads their loading over frames.
 * Refresh fills the index table from the build settings, and AddScene can append to it. Load
 * queues a job; the engine loop's update hook then calls Tick, which advances only the front job
 * through Step: wait, read, build in slices, and finish once activation is allowed. Without an
 * engine loop, Load reads, builds and finishes the scene before it returns.
 */
#include "engine/assets/FileSceneSource.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildSettings.h"
#include "engine/assets/ContentProblems.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <filesystem>

namespace tf {

struct FileSceneSource::Job {
    // The scene is looked up by handle on each tick, because it can be unloaded while the job is
    // queued and a stored pointer would then dangle.
    int handle = 0;
    AsyncOperation* op = nullptr;  // kept alive by `done`, which holds the operation
    std::function<void()> done;
    std::unique_ptr<SceneLoader> loader;
    int startFrame = 0;
    enum class Stage { Waiting, Building, Built } stage = Stage::Waiting;
};

namespace {
Scene* SceneByHandle(int handle) {
    for (Scene* s : SceneManager::AllScenes())
        if (s->handle() == handle) return s;
    return nullptr;
}
}  // namespace

FileSceneSource::FileSceneSource() { Refresh(); }

FileSceneSource::~FileSceneSource() {
    if (SceneManager::source() == this) SceneManager::SetSource(nullptr);
}

FileSceneSource& FileSceneSource::Install() {
    // Installing is the one place that makes it: a query never does.
    FileSceneSource* existing = Engine::Find<FileSceneSource>();
    // Needs a current engine loop when no source exists yet, since the new one is added to it.
    FileSceneSource& source = existing ? *existing : EngineLoop::current()->Add<FileSceneSource>();
    source.Refresh();
    SceneManager::SetSource(&source);
    return source;
}

std::shared_ptr<AsyncOperation> FileSceneSource::LoadStartScene(std::string_view name) {
    FileSceneSource& source = Install();
    int index = 0;
    if (!name.empty()) {
        index = source.AddScene(name);
        if (index < 0) {
            ContentProblems::Report("no scene '" + std::string(name) + "' (looked for " +
                                    BuildSettings::SceneFileOf(name) + ")");
            return nullptr;
        }
    }
    return SceneManager::LoadSceneAsync(index, LoadSceneMode::Single);
}

void FileSceneSource::Refresh() {
    // Cleared first, so failed settings leave an empty list; scenes appended by AddScene are
    // dropped too and must be added again.
    files_.clear();
    auto settings = Resources::Load<BuildSettings>("BuildSettings");
    if (!settings) {
        if (!Resources::Exists("BuildSettings"))
            ContentProblems::Report("Resources/BuildSettings.json: missing (it lists the game's scenes)");
        return;
    }
    for (const std::string& entry : settings->scenes) files_.push_back(BuildSettings::SceneFileOf(entry));
}

int FileSceneSource::BuildIndexOf(std::string_view nameOrPath) const {
    std::string file = BuildSettings::SceneFileOf(nameOrPath);
    // The first match wins, by file or by bare name: "Level01" also finds
    // "Bonus/Level01.scene.json", although its own file form is "Scenes/Level01.scene.json".
    for (std::size_t i = 0; i < files_.size(); ++i)
        if (files_[i] == file || BuildSettings::SceneNameOf(files_[i]) == nameOrPath) return static_cast<int>(i);
    return -1;
}

int FileSceneSource::AddScene(std::string_view nameOrPath) {
    int index = BuildIndexOf(nameOrPath);
    if (index >= 0) return index;
    std::string file = BuildSettings::SceneFileOf(nameOrPath);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(AssetDatabase::ContentRoot()) / file, ec)) return -1;
    // Goes at the end so that indices already given out keep their meaning.
    files_.push_back(file);
    return static_cast<int>(files_.size()) - 1;
}

std::string FileSceneSource::NameOfBuildIndex(int buildIndex) const {
    return BuildSettings::SceneNameOf(PathOfBuildIndex(buildIndex));
}

std::string FileSceneSource::PathOfBuildIndex(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(files_.size())) return {};
    return files_[static_cast<std::size_t>(buildIndex)];
}

void FileSceneSource::Load(int buildIndex, Scene& scene, AsyncOperation& op, std::function<void()> done) {
    auto job = std::make_unique<Job>();
    job->handle = scene.handle();
    job->op = &op;
    job->done = std::move(done);
    job->loader = std::make_unique<SceneLoader>(PathOfBuildIndex(buildIndex), scene);
    job->startFrame = Time::frameCount();
    op.SetProgress(0);
    if (!EngineLoop::current()) {
        // No frames to spread the work over: build now.
        job->loader->Read();
        job->loader->BuildSome(1 << 30);
        job->loader->Finish();
        job->done();
        return;
    }
    // The hook is added once, with the first queued load; a second one would run Tick twice per
    // update.
    if (!hooked_) {
        hooked_ = true;
        EngineLoop::current()->hooks().update.Add([this] { Tick(); });
    }
    jobs_.push_back(std::move(job));
}

// One step of the first load; false when it is not finished.
bool FileSceneSource::Step(Job& job) {
    using Stage = Job::Stage;
    switch (job.stage) {
        case Stage::Waiting:
            if (Time::frameCount() <= job.startFrame) return false;  // never inside the frame of the call
            job.loader->Read();
            job.stage = Stage::Building;
            [[fallthrough]];
        case Stage::Building:
            if (job.loader->BuildSome(kObjectsPerFrame)) job.stage = Stage::Built;
            // With progress() at 0.5 this gives 0.475; once everything is built the next line sets
            // 0.9, which stands while activation is held back.
            job.op->SetProgress(0.05f + 0.85f * job.loader->progress());
            if (job.stage == Stage::Built) job.op->SetProgress(0.9f);
            return false;
        case Stage::Built:
            // While activation is withheld the job stays at the front, so loads queued behind it
            // wait as well.
            if (!job.op->allowSceneActivation) return false;
            job.loader->Finish();
            return true;
    }
    return false;
}

void FileSceneSource::Tick() {
    while (!jobs_.empty()) {
        Job& job = *jobs_.front();
        // A job dropped here never has its done called; the loop goes straight on to the next one.
        if (!SceneByHandle(job.handle)) {  // the scene went away while loading
            jobs_.pop_front();
            continue;
        }
        if (!Step(job)) return;
        // Taken out of the queue before done runs, so a load started from there finds this job
        // already gone; the local pointer keeps the job alive through the call.
        std::unique_ptr<Job> finished = std::move(jobs_.front());
        jobs_.pop_front();
        finished->done();  // sceneLoaded handlers may start other loads
        return;
    }
}

}  // namespace tf

