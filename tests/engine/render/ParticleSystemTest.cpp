/*
 * Drives a particle system through engine frames of fixed length and counts what is alive at
 * chosen times. Each test starts from a silent emitter, sets the few fields it needs and then
 * plays, emits or simulates. Expected counts follow from two clocks: when the emitter releases
 * particles and when each one's lifetime ends. Stopping touches the first clock, so a system
 * counts as playing until the last particle has died.
 */
#include "engine/app/EngineRunner.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() {
        GameObject* g = GameObject::Create("Particles");
        ps = g->AddComponent<ParticleSystem>();
        // A new system starts playing by itself, so it is stopped and emptied before the fields
        // are set. With a rate of 0 and a fixed seed, what a test sees comes from its own
        // settings.
        ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->rateOverTime = 0;
        ps->startLifetime = 1;
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 3;
    }
    EngineRunner runner;  // fixed 1/60 s frames
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleSystemTest, PlaysOnAwake) {
    GameObject* g = GameObject::Create("Auto");
    auto* auto_ = g->AddComponent<ParticleSystem>();
    EXPECT_TRUE(auto_->isPlaying());
    runner.RunFor(1);
    EXPECT_NEAR(auto_->particleCount(), 10, 1);  // 10 per second by default
}

// The lifetime of 10 seconds outlasts the run, so nothing dies and 30 per second over 2 seconds
// leaves 60. One particle of slack covers the rounding of frame times.
TEST_F(ParticleSystemTest, RateOverTimeEmitsThatManyPerSecond) {
    ps->rateOverTime = 30;
    ps->startLifetime = 10;
    ps->Play();
    runner.RunFor(2);
    EXPECT_NEAR(ps->particleCount(), 60, 1);
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAndRepeat) {
    ps->duration = 1;
    ps->startLifetime = 0.5f;
    // The second burst reads as time, count, cycles, interval: 3 particles at 0.5 and 3 more at
    // 0.6. The first burst's 7 live from 0.25 to 0.75, so at 0.65 all 13 are alive. By 1.3 these
    // have died and the burst at 1.25 has added 7.
    ps->bursts = {{0.25f, 7}, {0.5f, 3, 2, 0.1f}};
    ps->Play();
    runner.RunFor(0.3f);
    EXPECT_EQ(ps->particleCount(), 7);
    runner.RunFor(0.35f);  // t = 0.65: both repeats of the second burst fired
    EXPECT_EQ(ps->particleCount(), 7 + 6);
    runner.RunFor(0.65f);  // t = 1.3: the next cycle's first burst; the first cycle's particles are gone
    EXPECT_EQ(ps->particleCount(), 7);
}

// Stopping ends emission at once, but isStopped turns true only when the 1 second lifetimes have
// run out.
TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutThenIsStopped) {
    ps->bursts = {{0, 5}};
    ps->Play();
    runner.Frame();
    ps->Stop();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(ps->isStopped());
    runner.RunFor(1.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isPlaying());
}

// Emission ends at 0.5, and the last particles live until about 1.0. The two looks, at 0.6 and
// 1.2, fall on either side of that end.
TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterItsDurationAndParticles) {
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 20;
    ps->startLifetime = 0.5f;
    ps->Play();
    runner.RunFor(0.6f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    runner.RunFor(0.6f);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, AFixedSeedSimulatesTheSame) {
    ps->rateOverTime = 50;
    ps->startSpeed = {1, 4};
    ps->Simulate(0.5f);
    // Takes a copy of the list, because the second Simulate starts over and replaces the
    // particles.
    auto first = ps->particles();
    ps->Simulate(0.5f);
    ASSERT_EQ(first.size(), ps->particles().size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].position, ps->particles()[i].position);
}

TEST_F(ParticleSystemTest, GravityPullsDownAndWorldSpaceParticlesStayBehind) {
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->shapeType = ParticleSystemShapeType::Box;
    // A box without size, together with zero speed, puts the particle exactly at the emitter, so
    // that gravity alone moves it.
    ps->shapeBoxSize = Vector3(0);
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->transform()->SetPosition({5, 0, 0});
    ps->Emit(1);
    runner.RunFor(0.5f);
    ps->transform()->SetPosition({100, 0, 0});
    runner.Frame();
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.position.x, 5, 1e-4);
    // Half a second plus one frame of 1/60 is 0.517 seconds, which gives a fall of about 1.31
    // units.
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f * 0.517f * 0.517f, 0.05);  // about half g t squared
}

TEST_F(ParticleSystemTest, ColourAndSizeOverLifetime) {
    ps->colorOverLifetimeEnabled = true;
    ps->colorOverLifetime.SetKeys({{Color::white(), 0}, {Color::red(), 1}}, {{1, 0}, {0, 1}});
    ps->sizeOverLifetimeEnabled = true;
    ps->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
    ps->startSize = 2;
    // The particle is filled in by hand at half its life, so no frames are needed. Halfway, green
    // has gone from 1 to 0.5, alpha likewise, and the start size of 2 is scaled by 0.5 to 1.
    Particle p;
    p.lifetime = 2;
    p.age = 1;
    p.size = 2;
    Color c = ps->CurrentColor(p);
    EXPECT_NEAR(c.g, 0.5f, 1e-4);
    EXPECT_NEAR(c.a, 0.5f, 1e-4);
    EXPECT_NEAR(ps->CurrentSize(p), 1, 1e-4);
}

// The surplus of 6 is dropped, and the 4 that fit are still emitted.
TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ps->maxParticles = 4;
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 4);
}

}  // namespace
}  // namespace tf
