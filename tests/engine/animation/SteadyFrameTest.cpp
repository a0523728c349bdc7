// A steady frame of animation allocates nothing: state machines, sampling, posing and skin matrices
// for the shipped fighters, through state changes and cross-fades, once they are warmed up.
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include "tests/alloc_support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

// AddressSanitizer keeps its own books of every allocation, so there the count is not taken.
#ifndef __SANITIZE_ADDRESS__
#define TF_COUNTS_ALLOCATIONS 1
#endif

namespace tf {
namespace {

TEST(SteadyFrameTest, AnimatingFightersAllocatesNothing) {
#ifndef TF_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
#endif
    EngineRunner runner;
    AnimationModule& module = AnimationModule::Attach(runner.loop());
    std::vector<Animator*> animators;
    std::vector<SkinnedMeshRenderer*> skins;
    for (const char* kind : {"Player", "Brute", "Rogue"}) {
        GameObject* g = Instantiate(*AssetDatabase::Load<Prefab>(std::string("Art/Characters/") + kind));
        auto* a = g->AddComponent<Animator>();
        a->SetController(AssetDatabase::Load<AnimatorController>(kind == std::string("Player") ? "Animation/Player" : "Animation/Enemy"));
        animators.push_back(a);
        skins.push_back(g->GetComponentInChildren<SkinnedMeshRenderer>());
    }
    const int run = Animator::StringToHash("Run"), hit = Animator::StringToHash("Hit"), idle = Animator::StringToHash("Idle");
    auto frames = [&](int n) {
        for (int f = 0; f < n; ++f) {
            if (f % 30 == 0) for (Animator* a : animators) a->SetTrigger(f % 90 == 0 ? run : f % 90 == 30 ? hit : idle);
            module.Update(1.f / 60, 1.f / 60);
            for (SkinnedMeshRenderer* s : skins) s->SkinMatrices();
        }
    };
    frames(180);  // warm up: every buffer reaches its size
    test::StartCountingAllocations();
    std::string probe(100, 'x');  // the counter sees allocations at all
    ASSERT_EQ(test::StopCountingAllocations(), 1) << probe;
    test::StartCountingAllocations();
    frames(180);
    EXPECT_EQ(test::StopCountingAllocations(), 0);
    EXPECT_TRUE(animators[0]->GetCurrentAnimatorStateInfo(0).IsTag("Idle") || animators[0]->IsInTransition(0) ||
                animators[0]->GetCurrentAnimatorStateInfo(0).IsTag("Run"));
}

}  // namespace
}  // namespace tf
