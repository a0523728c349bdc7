// A steady frame of ragdolls allocates nothing: targets read, pins and muscles driven, bodies stepped
// and bones written for fighters that run, attack, get hit and lie dead, once they are warmed up.
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ragdoll/Puppet.h"

#include "tests/alloc_support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// AddressSanitizer keeps its own books of every allocation, so there the count is not taken.
#ifndef __SANITIZE_ADDRESS__
#define TF_COUNTS_ALLOCATIONS 1
#endif

namespace tf {
namespace {

TEST(PuppetSteadyFrameTest, FightingPuppetsAllocateNothing) {
#ifndef TF_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
#endif
    EngineRunner runner;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    std::vector<Animator*> animators;
    std::vector<Puppet*> puppets;
    const char* kinds[] = {"Brute", "Rogue", "Heavy"};
    for (int i = 0; i < 3; ++i) {
        GameObject* g = Instantiate(*AssetDatabase::Load<Prefab>(std::string("Art/Characters/") + kinds[i]));
        g->transform()->SetPosition({i * 1.2f, 0, 0});
        auto* a = g->AddComponent<Animator>();
        a->SetController(AssetDatabase::Load<AnimatorController>("Animation/Enemy"));
        animators.push_back(a);
        puppets.push_back(g->AddComponent<Puppet>());
    }
    puppets[2]->SetState(PuppetState::Dead);
    const int run = Animator::StringToHash("Run"), hit = Animator::StringToHash("Hit"), idle = Animator::StringToHash("Idle");
    auto frames = [&](int n) {
        for (int f = 0; f < n; ++f) {
            if (f % 30 == 0) for (Animator* a : animators) a->SetTrigger(f % 90 == 0 ? run : f % 90 == 30 ? hit : idle);
            if (f % 45 == 0) puppets[1]->AddForce(3, {0, 5, 10}, ForceMode::Impulse);
            if (f % 60 == 0) puppets[0]->SetMusclePinWeight(4, f % 120 == 0 ? 0.f : 1.f);
            runner.Frame();
        }
    };
    frames(240);  // warm up: every buffer reaches its size
    test::StartCountingAllocations();
    std::string probe(100, 'x');  // the counter sees allocations at all
    ASSERT_EQ(test::StopCountingAllocations(), 1) << probe;
    test::StartCountingAllocations();
    frames(240);
    EXPECT_EQ(test::StopCountingAllocations(), 0);
}

}  // namespace
}  // namespace tf
