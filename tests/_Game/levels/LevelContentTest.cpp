// The authored levels as the game reads them: every level of the sequence is a scene that builds
// without a problem and has one level root holding its puzzle and its puzzle data; the tutorial comes
// first on a 2 x 2 puzzle and the puzzles never get easier from one level to the next.
#include "_Game/level/BasicSceneLevel.h"
#include "_Game/tile_puzzle/TilePuzzleData.h"
#include "MorvalenTools/loader/SceneData.h"
#include "MorvalenTools/loader/sequence/LevelSequence.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentProblems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/object/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Game::BasicSceneLevel;
using MorvalenTools::LoaderManager::SceneData;
using MorvalenTools::LoaderManager::Sequence::LevelSequence;

constexpr int kAuthoredLevels = 12;

template <class T> std::vector<T*> AllIn(tf::Scene& scene) {
    std::vector<T*> out;
    for (tf::GameObject* g : scene.GetRootGameObjects())
        for (T* c : g->GetComponentsInChildren<T>(true)) out.push_back(c);
    return out;
}

class LevelContent : public ::testing::Test {
protected:
    void SetUp() override {
        sequence = tf::AssetDatabase::Load<LevelSequence>("Data/Levels/LevelSequence");
        ASSERT_TRUE(sequence);
        ASSERT_EQ(sequence->GetLevelsData<SceneData>().size(), static_cast<std::size_t>(kAuthoredLevels));
    }

    // Builds the scene of the sequence's level `index` into a fresh scene, without waking it; the
    // problems the build reported go to `problems`.
    tf::Scene* Build(int index, std::vector<std::string>& problems) {
        auto* data = dynamic_cast<SceneData*>(sequence->GetLevel(index));
        if (!data) return nullptr;
        const std::string file = data->GetSceneReference().scenePath;
        tf::Scene* scene = tf::SceneManager::CreateScene(file);
        tf::ContentProblems::Collector collector;
        tf::SceneLoader loader(file, *scene);
        if (!loader.Read()) problems.push_back(file + ": cannot be read");
        while (!loader.BuildSome(1000)) {}
        loader.Finish(false);
        problems.insert(problems.end(), collector.problems().begin(), collector.problems().end());
        return scene;
    }

    tf::EngineRunner runner;
    std::shared_ptr<LevelSequence> sequence;
};

TEST_F(LevelContent, EveryLevelBuildsCleanlyWithOneRootHoldingItsPuzzle) {
    for (int i = 0; i < kAuthoredLevels; ++i) {
        SCOPED_TRACE("level index " + std::to_string(i));
        std::vector<std::string> problems;
        tf::Scene* scene = Build(i, problems);
        ASSERT_NE(scene, nullptr) << "not a scene level";
        EXPECT_TRUE(problems.empty()) << problems.front();
        auto roots = AllIn<BasicSceneLevel>(*scene);
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_TRUE(roots[0]->TilePuzzle()) << "the root's puzzle reference is empty";
        EXPECT_TRUE(roots[0]->TilePuzzleData()) << "the root has no puzzle data";
        // and the data is the level's own
        EXPECT_EQ(roots[0]->gameObject()->name(), sequence->GetLevel(i)->Id());
    }
}

TEST_F(LevelContent, TheTutorialComesFirstOnTwoByTwoAndPuzzlesNeverGetEasier) {
    int previous = 0;
    for (int i = 0; i < kAuthoredLevels; ++i) {
        SCOPED_TRACE("level index " + std::to_string(i));
        std::vector<std::string> problems;
        tf::Scene* scene = Build(i, problems);
        ASSERT_NE(scene, nullptr);
        auto roots = AllIn<BasicSceneLevel>(*scene);
        ASSERT_EQ(roots.size(), 1u);
        ASSERT_TRUE(roots[0]->TilePuzzleData());
        const int start = roots[0]->TilePuzzleData()->StartLevel();
        if (i == 0) {
            EXPECT_EQ(start, 0) << "the tutorial deals 2 x 2";
        }
        EXPECT_GE(start, previous);
        previous = start;
    }
    EXPECT_GT(previous, 0) << "the last levels should deal larger puzzles";
}

// The budget of a weak phone, for the whole environment even if all of it were in view: each distinct
// model is at most one draw call (they share one toon state: repeated models are instanced, lone small
// ones merged), and the triangles stay low.
TEST_F(LevelContent, EveryEnvironmentFitsAWeakPhone) {
    for (int i = 0; i < kAuthoredLevels; ++i) {
        SCOPED_TRACE("level index " + std::to_string(i));
        std::vector<std::string> problems;
        tf::Scene* scene = Build(i, problems);
        ASSERT_NE(scene, nullptr);
        auto roots = AllIn<BasicSceneLevel>(*scene);
        ASSERT_EQ(roots.size(), 1u);
        tf::Transform* environment = roots[0]->transform()->Find("Environment");
        ASSERT_NE(environment, nullptr);
        std::set<const tf::Mesh*> models;
        long triangles = 0;
        for (tf::MeshFilter* f : environment->gameObject()->GetComponentsInChildren<tf::MeshFilter>(true)) {
            ASSERT_NE(f->sharedMeshPointer(), nullptr) << f->gameObject()->name();
            models.insert(f->sharedMeshPointer());
            triangles += f->sharedMeshPointer()->indexCount() / 3;
        }
        EXPECT_GT(models.size(), 8u) << "too bare to read as a place";
        EXPECT_LT(models.size(), 20u);
        EXPECT_LT(triangles, 15000);
    }
}

}  // namespace
