// The loader on real scene files (a small content root of its own): progress that rises to 1 over at
// least the minimum loading time, the runtime copies it hands out, what each loading mode does when the
// same content is loaded already, and unloading in load order.
#include "MorvalenTools/loader/LoaderManager.h"
#include "MorvalenTools/loader/PrefabContent.h"
#include "MorvalenTools/loader/PrefabData.h"
#include "MorvalenTools/loader/SceneContent.h"
#include "MorvalenTools/loader/SceneData.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using MorvalenTools::LoaderManager::ContentData;
using MorvalenTools::LoaderManager::LoaderManager;
using MorvalenTools::LoaderManager::SceneData;
using Mode = ContentData::LoadingMode;

// Gives every test a temporary content root with its own engine, then drives a LoaderManager
// through Load, Unload and UnloadAllLevels. SetUp writes the files before the engine starts on
// them, and creates the loader last, once boot hooks have run and the file scene source is
// installed. A test builds a content asset, passes its raw pointer to Load, and runs frames until
// the finish callback stores the runtime copy in a local. That copy is then checked against the
// loader's list, its active content and the scenes the engine holds.
class LoaderManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(content.File("Resources"));
        std::filesystem::create_directories(content.File("Scenes"));
        std::filesystem::create_directories(content.File("Prefabs"));
        // The position in this list is the build index that Level() takes: 0 is Start, 1 is
        // LevelA, 2 is LevelB. Reordering the entries would make the tests load the wrong scene.
        tf::test::WriteFile(content.File("Resources/BuildSettings.json"),
                            R"({"$type": "BuildSettings", "scenes": ["Scenes/Start", "Scenes/LevelA", "Scenes/LevelB"]})");
        tf::test::WriteFile(content.File("Scenes/Start.scene.json"), R"({"objects": []})");
        // Decor comes first and carries no component, and the SceneContent sits on a child named
        // Root, not on the level's top object. A search that looked only at the first object or
        // only at top-level objects would therefore find nothing.
        for (const char* name : {"LevelA", "LevelB"})
            tf::test::WriteFile(content.File(std::string("Scenes/") + name + ".scene.json"),
                                std::string(R"({"objects": [{"name": "Decor"}, {"name": ")") + name +
                                    R"(", "children": [{"name": "Root", "components": [{"$type": "SceneContent"}]}]}]})");
        tf::test::WriteFile(content.File("Prefabs/Hub.prefab.json"), R"({"name": "Hub", "components": [{"$type": "PrefabContent"}]})");
        runner = std::make_unique<tf::EngineRunner>(tf::EngineConfig{.dataPath = data.path(), .contentPath = content.path()});
        runner->loop().RunBootHooks();
        tf::FileSceneSource::Install();
        loader = tf::GameObject::Create("LoaderManager")->AddComponent<LoaderManager>();
    }
    // The build index selects the scene and the name is what the loader reports, so both have to
    // be given together. Load receives a raw pointer, so callers keep the returned shared_ptr in a
    // local while the load runs.
    std::shared_ptr<SceneData> Level(int buildIndex, const std::string& name, Mode mode = Mode::AlwaysUnloadBefore) {
        auto data = std::make_shared<SceneData>();
        data->SetName(name);
        data->_unloadMode = mode;
        data->_sceneReference.sceneBuildIndex = buildIndex;
        return data;
    }
    // Loads and runs until the finish callback; the copy it received.
    ContentData* LoadNow(ContentData& data) {
        ContentData* loaded = nullptr;
        // Null comes back if the callback has not run after 300 frames, which is why callers
        // assert on the result before using it.
        loader->Load(&data, nullptr, nullptr, [&](ContentData* d) { loaded = d; });
        runner->RunUntil([&] { return loaded != nullptr; }, 300);
        return loaded;
    }
    // Counts instead of searching, because one scene may be loaded several times under the same
    // name; each match adds 1.
    int ScenesNamed(const std::string& name) const {
        int n = 0;
        for (tf::Scene* s : tf::SceneManager::AllScenes()) n += s->name() == name;
        return n;
    }

    // Members are destroyed in reverse order, so the engine goes before the two directories whose
    // paths it was given. The loader pointer does not own its component.
    tf::test::TempDir content, data;
    std::unique_ptr<tf::EngineRunner> runner;
    LoaderManager* loader = nullptr;
};

TEST_F(LoaderManagerTest, ProgressRisesToOneOverTheMinimumTimeThenTheCopyIsHandedOver) {
    auto asset = Level(1, "LevelA");
    std::vector<float> progress;
    std::vector<double> times;
    int started = 0, finished = 0;
    ContentData* copy = nullptr;
    double finishedAt = 0;
    // Taken before Load on the unscaled clock, so the measured span covers the whole load.
    const double start = tf::Time::unscaledTimeAsDouble();
    // Both vectors grow together, so times[i] is the moment at which progress[i] was reported.
    loader->Load(asset.get(), [&] { ++started; }, [&](float p) {
        progress.push_back(p);
        times.push_back(tf::Time::unscaledTimeAsDouble());
    }, [&](ContentData* d) {
        ++finished;
        copy = d;
        finishedAt = tf::Time::unscaledTimeAsDouble();
    });
    // The start callback has already run when Load returns, before a single frame.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 0);  // never inside the call
    ASSERT_TRUE(runner->RunUntil([&] { return finished == 1; }, 300));

    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.f);
    EXPECT_GE(times.back() - start, SceneData::MIN_LOADING_DURATION);
    // Until the minimum time has passed, progress may not go beyond one half, however quickly the
    // small scene file is read. The second half is thus reported only after that time.
    for (std::size_t i = 0; i < progress.size(); ++i) {
        if (times[i] - start < SceneData::MIN_LOADING_DURATION) {
            EXPECT_LE(progress[i], 0.5f) << i;
        }
    }
    EXPECT_GE(finishedAt, times.back());

    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, asset.get());  // the asset's runtime fields stay untouched
    EXPECT_EQ(copy->Id(), "LevelA");
    EXPECT_EQ(loader->GetAllLoadedLevelData().size(), 1u);
    // Root is the child that carries the SceneContent, so this shows that the lookup went past
    // Decor and down one level. The checks after it follow the link between content and copy in
    // both directions.
    ASSERT_NE(loader->ActiveContent(), nullptr);
    EXPECT_EQ(loader->ActiveContent()->gameObject()->name(), "Root");
    EXPECT_EQ(loader->ActiveContent()->GetContentData(), copy);
    EXPECT_EQ(copy->GetContent(), loader->ActiveContent());
    EXPECT_TRUE(loader->ActiveContent()->IsActivated());
    EXPECT_EQ(loader->ActiveContentData(), nullptr);  // not asked to become the active scene
    EXPECT_EQ(ScenesNamed("LevelA"), 1);
}

TEST_F(LoaderManagerTest, EachLoadingModeAnswersContentThatIsLoadedAlready) {
    auto always = Level(1, "LevelA", Mode::AlwaysUnloadBefore);
    ContentData* first = LoadNow(*always);
    ASSERT_NE(first, nullptr);
    // The second load replaces the first copy in the list, so the first pointer must not be
    // dereferenced from here on.
    ContentData* second = LoadNow(*always);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(loader->GetAllLoadedLevelData().size(), 1u);
    EXPECT_EQ(loader->GetAllLoadedLevelData()[0].get(), second);
    EXPECT_EQ(ScenesNamed("LevelA"), 1);  // unloaded, then loaded afresh

    // This is a different SceneData object from the one that was loaded, so content counts as
    // loaded already without being the same asset. The mode that applies is that of the new
    // request, not that of the loaded copy.
    auto ignore = Level(1, "LevelA", Mode::IgnoreIfAlreadyLoaded);
    int started = 0, progressed = 0;
    ContentData* answered = nullptr;
    loader->Load(ignore.get(), [&] { ++started; }, [&](float) { ++progressed; }, [&](ContentData* d) { answered = d; });
    EXPECT_EQ(answered, second);  // in the same call, with the loaded copy
    EXPECT_EQ(started + progressed, 0);

    auto multiple = Level(1, "LevelA", Mode::AllowMultipleInstance);
    ContentData* third = LoadNow(*multiple);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, second);
    EXPECT_EQ(loader->GetAllLoadedLevelData().size(), 2u);
    EXPECT_EQ(ScenesNamed("LevelA"), 2);
}

TEST_F(LoaderManagerTest, UnloadAllLevelsGoesInLoadOrder) {
    bool done = false;
    loader->UnloadAllLevels([&] { done = true; });
    EXPECT_TRUE(done);  // nothing loaded: at once

    auto a = Level(1, "LevelA"), b = Level(2, "LevelB");
    // Loading LevelB leaves LevelA in place: AlwaysUnloadBefore concerns the same content only, so
    // two levels are loaded when the unloading starts.
    ASSERT_NE(LoadNow(*a), nullptr);
    ASSERT_NE(LoadNow(*b), nullptr);
    std::vector<std::string> unloaded;
    // Subscribed after both loads, so only scenes removed by UnloadAllLevels are recorded. The
    // handler refers to a local vector while the event is static, hence the removal by token
    // before the test ends.
    const tf::EventToken token = tf::SceneManager::sceneUnloaded.Add([&](tf::Scene& s) { unloaded.push_back(s.name()); });
    done = false;
    loader->UnloadAllLevels([&] { done = true; });
    ASSERT_TRUE(runner->RunUntil([&] { return done; }, 120));
    tf::SceneManager::sceneUnloaded.Remove(token);
    EXPECT_EQ(unloaded, (std::vector<std::string>{"LevelA", "LevelB"}));
    EXPECT_TRUE(loader->GetAllLoadedLevelData().empty());
    // The last active content is remembered, its data gone with its copy.
    EXPECT_EQ(loader->ActiveContentData(), nullptr);
}

TEST_F(LoaderManagerTest, ContentThatCannotLoadIsRefusedAndReported) {
    tf::LogCapture log;
    int started = 0;
    // A null asset still triggers the start callback, and the error is logged within the call.
    loader->Load(nullptr, [&] { ++started; }, nullptr, nullptr);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(log.Contains(tf::LogLevel::Error, "Content data is null"));
    // Index 7 lies outside the three scenes of the build settings.
    auto missing = Level(7, "Nowhere");
    bool finished = false;
    loader->Load(missing.get(), nullptr, nullptr, [&](ContentData*) { finished = true; });
    // The extra frames give a late finish callback time to appear, and the count of exactly 1
    // shows that the refusal is not logged again on each frame.
    runner->RunFrames(30);
    EXPECT_FALSE(finished);
    EXPECT_EQ(log.Count(tf::LogLevel::Error, "Nowhere cannot be loaded"), 1);
    EXPECT_TRUE(loader->GetAllLoadedLevelData().empty());
}

TEST_F(LoaderManagerTest, ATemplateIsFinishedBeforeItIsActivatedAndUnloadedAtOnce) {
    auto hub = std::make_shared<MorvalenTools::LoaderManager::PrefabData>();
    hub->SetName("Hub");
    hub->_prefabRef.SetPath("Prefabs/Hub");
    // Starts as true so that the later check for false can pass only if the callback ran and wrote
    // to it.
    bool activeAtFinish = true;
    ContentData* copy = nullptr;
    loader->Load(hub.get(), nullptr, nullptr, [&](ContentData* d) {
        copy = d;
        // The state has to be read inside the callback, because activation follows once the
        // callback returns.
        activeAtFinish = d->GetContent()->IsActivated();
    });
    ASSERT_NE(copy, nullptr);  // templates load within the call
    EXPECT_FALSE(activeAtFinish);
    EXPECT_EQ(loader->ActiveContent(), copy->GetContent());
    // Unlike the scene in the first test, a template becomes the active content data without being
    // asked to.
    EXPECT_EQ(loader->ActiveContentData(), copy);
    EXPECT_EQ(copy->GetContent()->gameObject()->name(), "Hub");
    EXPECT_EQ(copy->GetContent()->transform()->parent(), loader->PrefabsTransform());
    std::string id;
    // No frame runs between this call and the checks, so the callback has to arrive within Unload.
    // It passes the id as a string, which remains usable once the copy is gone.
    loader->Unload(copy, [&](const std::string& unloaded) { id = unloaded; });
    EXPECT_EQ(id, "Hub");
    EXPECT_TRUE(loader->GetAllLoadedLevelData().empty());
}

}  // namespace
