// UI particles in a canvas: a burst without an attractor fades out over its lifetime; with one, every
// particle reaches the attractor (wherever it is when the particle lands) and is reported once.
#include "engine/object/Transform.h"
#include "engine/ui/UiParticleAttractor.h"
#include "engine/ui/UiParticles.h"
#include "tests/engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

namespace {

// The object stays inactive while the component is added and set up, so burstCount and randomSeed
// hold their values before it first becomes active. The fixed seed makes each run draw the same
// burst.
struct ParticlesRig : ui_test::Rig {
    tf::UiParticles* particles = nullptr;
    ParticlesRig() {
        tf::RectTransform* rt = Rect("Particles");
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->gameObject()->SetActive(false);
        particles = rt->gameObject()->AddComponent<tf::UiParticles>();
        particles->burstCount = 12;
        particles->randomSeed = 3;
        rt->gameObject()->SetActive(true);
    }
    // Anchored to the bottom-left corner, so `at` is in canvas units from there. As in the
    // constructor, the object is activated only once its particleSystem is set.
    tf::UiParticleAttractor* Attractor(tf::Vector2 at) {
        tf::RectTransform* rt = Rect("Attractor");
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(at);
        rt->gameObject()->SetActive(false);
        auto* a = rt->gameObject()->AddComponent<tf::UiParticleAttractor>();
        a->particleSystem = particles;
        rt->gameObject()->SetActive(true);
        return a;
    }
};

TEST(UiParticles, WithoutAnAttractorABurstFadesOutOverItsLifetime) {
    ParticlesRig rig;
    // Equal ends of the range give every particle the same half second. At 60 frames a second that
    // is 30 frames, so all 12 are alive after 2 + 27 = 29 frames and none after 32.
    rig.particles->startLifetime = {0.5f, 0.5f};
    rig.particles->Play();
    EXPECT_EQ(rig.particles->particleCount(), 12);
    rig.runner.RunFrames(2);
    // 12 particles with 4 corners each make 48 vertices.
    EXPECT_EQ(rig.particles->mesh().vertices.size(), 48u) << "a quad per particle";
    rig.runner.RunFrames(27);
    EXPECT_EQ(rig.particles->particleCount(), 12);
    rig.runner.RunFrames(3);
    EXPECT_EQ(rig.particles->particleCount(), 0);
    EXPECT_TRUE(rig.particles->mesh().vertices.empty());
}

TEST(UiParticles, EveryParticleReachesTheAttractorWhereverItHasMoved) {
    ParticlesRig rig;
    tf::UiParticleAttractor* a = rig.Attractor({100, 100});
    int arrived = 0;
    a->OnAttracted.Add([&] { ++arrived; });
    rig.particles->Play();
    rig.runner.RunFrames(20);
    EXPECT_EQ(arrived, 0) << "the pull starts after its delay and takes its travel time";
    // Moved mid-flight: the particles still in the air go to the new place.
    a->GetComponent<tf::RectTransform>()->SetAnchoredPosition({900, 1700});
    const tf::Vector3 target = a->transform()->position();
    // Starts huge, so the check below also fails if no particle was ever sampled on its last
    // stretch.
    float nearest = 1e9f;
    bool done = rig.runner.RunUntil([&] {
        for (const auto& p : rig.particles->particles()) {
            // Particle positions are local to the system, while the target is a world position.
            const tf::Vector3 w = rig.particles->transform()->TransformPoint({p.position, 0});
            // Only the last tenth of the travel counts; earlier the particle may rightly be far
            // away.
            if (p.age > a->delay + p.travel * 0.9f) nearest = std::min(nearest, glm::distance(w, target));
        }
        return arrived == 12;
    }, 120);
    ASSERT_TRUE(done);
    EXPECT_LT(nearest, 40.f) << "the last stretch of a flight ends at the attractor";
    EXPECT_EQ(rig.particles->particleCount(), 0);
    // Half a second more, to show that no landing is reported twice.
    rig.runner.RunFrames(30);
    EXPECT_EQ(arrived, 12);
}

}  // namespace
