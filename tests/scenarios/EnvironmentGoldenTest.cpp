// The level environment as a player sees it: the preview scene (a three-zone track with the characters
// standing in its first arena) rendered offscreen and compared with tests/golden/environment_preview.png,
// and its cost on a weak phone: the draw calls after batching and the triangles of one frame.
// TF_UPDATE_GOLDEN=1 rewrites the picture.
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/ContentProblems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(EnvironmentGolden, PreviewLooksRightAndStaysWithinTheFrameBudget) {
    tf::EngineRunner runner(tf::EngineConfig{.screenWidth = 540, .screenHeight = 960});
    tf::test::OffscreenRender gl{runner, 540, 960};
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";

    tf::Scene* scene = tf::SceneManager::CreateScene("EnvironmentPreview");
    {
        tf::ContentProblems::Collector problems;
        ASSERT_TRUE(tf::SceneLoader::Load("Scenes/EnvironmentPreview.scene.json", *scene));
        ASSERT_TRUE(problems.problems().empty()) << problems.problems()[0];
    }
    // The environment alone first: it shares one toon state, so small props merge into a stream and
    // the larger ones are instanced per model.
    std::vector<tf::GameObject*> characters;
    for (tf::GameObject* g : scene->GetRootGameObjects())
        if (g->GetComponent<tf::Animator>()) characters.push_back(g);
    ASSERT_EQ(characters.size(), 4u);
    for (tf::GameObject* g : characters) g->SetActive(false);
    runner.RunFrames(1);
    gl.Frame();
    const tf::RenderStats& stats = gl.pipeline().stats();
    EXPECT_LT(stats.drawCalls, 20);
    EXPECT_LT(stats.triangles, 15000);
    EXPECT_GT(stats.visibleObjects, 60) << "the track should be lined with props";

    for (tf::GameObject* g : characters) g->SetActive(true);
    runner.RunFrames(2);
    EXPECT_TRUE(tf::test::MatchesGolden("environment_preview", gl.Frame()));
}

}  // namespace
