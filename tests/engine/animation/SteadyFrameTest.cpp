// A steady frame of animation allocates nothing: state machines, sampling, posing and skin matrices
// for the shipped fighters, through state changes and cross-fades, once they are warmed up.
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};
}  // namespace

// Counts every allocation of this test program while a test asks for it. (GCC takes the malloc / free
// pair behind a replaced new / delete for a mismatch once it inlines them.)
// AddressSanitizer brings its own allocator (every variant of new): there the count is not taken.
#ifndef __SANITIZE_ADDRESS__
#define TF_COUNTS_ALLOCATIONS 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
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
    gAllocations = 0;
    gCounting = true;
    std::string probe(100, 'x');  // the counter sees allocations at all
    gCounting = false;
    ASSERT_EQ(gAllocations.load(), 1) << probe;
    gAllocations = 0;
    gCounting = true;
    frames(180);
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_TRUE(animators[0]->GetCurrentAnimatorStateInfo(0).IsTag("Idle") || animators[0]->IsInTransition(0) ||
                animators[0]->GetCurrentAnimatorStateInfo(0).IsTag("Run"));
}

}  // namespace
}  // namespace tf
