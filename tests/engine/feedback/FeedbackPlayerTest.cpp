// FeedbackPlayer: effects played as one at a place with an intensity, on real time, and stopped.
#include "engine/app/EngineRunner.h"
#include "engine/core/Time.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tf {
namespace {

// Sets up a player with two effects that the tests reach by index: effects[0] is a burst of 10
// particles, effects[1] a scale punch on a separate target.
class FeedbackPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* root = GameObject::Create("Feedbacks");
        player = root->AddComponent<FeedbackPlayer>();
        GameObject* sparks = GameObject::Create("Sparks");
        sparks->transform()->SetParent(root->transform(), false);
        particles = sparks->AddComponent<ParticleSystem>();
        // Every other source of particles is off: no play on awake, no loop, no rate. With zero
        // speed and a zero-sized box they are born at the emitter and stay there, so counts and
        // positions come from the burst alone.
        particles->playOnAwake = false;
        particles->looping = false;
        particles->rateOverTime = 0;
        // The emitter is a child of the player and moves with it. World space keeps particles of
        // an earlier play where they were born.
        particles->simulationSpace = ParticleSystemSimulationSpace::World;
        particles->startSpeed = 0;
        particles->startLifetime = 1;
        particles->shapeType = ParticleSystemShapeType::Box;
        particles->shapeBoxSize = Vector3(0);
        target = GameObject::Create("Flash")->transform();

        FeedbackEffect burst;
        burst.kind = FeedbackKind::ParticleBurst;
        burst.particles = particles;
        burst.count = 10;
        FeedbackEffect punch;
        punch.kind = FeedbackKind::ScalePunch;
        punch.target = target;
        punch.punch = Vector3(1);
        punch.duration = 0.4f;
        punch.vibrato = 2;
        // The list holds copies, so a test that changes an effect edits player->effects.
        player->effects = {burst, punch};
    }
    // Largest scale seen on the target over the next `seconds`.
    float PeakScale(float seconds) {
        // Samples once after each frame and measures the span in unscaled time. The result is 0
        // when the span is empty.
        float peak = 0;
        const double end = Time::unscaledTimeAsDouble() + seconds;
        while (Time::unscaledTimeAsDouble() < end) {
            runner.Frame();
            peak = std::max(peak, target->localScale().x);
        }
        return peak;
    }

    EngineRunner runner;
    FeedbackPlayer* player = nullptr;
    ParticleSystem* particles = nullptr;
    Transform* target = nullptr;
};

TEST_F(FeedbackPlayerTest, PlaysEveryEffectAtThePlaceWithTheIntensity) {
    player->effects[0].offset = {0, 0, -1};  // bursts in front of the place
    player->PlayFeedbacks({3, 4, 5}, 2.f);
    EXPECT_EQ(player->transform()->position(), Vector3(3, 4, 5));
    // The intensity of 2 doubles the count of 10. The offset adds to the place: z is 5 - 1 = 4.
    ASSERT_EQ(particles->particleCount(), 20);
    EXPECT_EQ(particles->particles()[0].position, Vector3(3, 4, 4));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_GT(PeakScale(0.5f), 2.5f);  // a punch of 2: from 1 toward 3
    EXPECT_EQ(target->localScale(), Vector3(1));  // back to rest
    player->PlayFeedbacks({0, 0, 0}, 0.5f);
    // At half intensity the punch goes from 1 toward 1.5, so it stays under 1.6. The half second
    // also outlasts the 0.4 second punch.
    EXPECT_LT(PeakScale(0.5f), 1.6f);
    // A switched-off effect is skipped.
    player->effects[0].active = false;
    // Compared with the count just before the play, since earlier bursts may still have live
    // particles. The play itself still counts, which makes three.
    const int before = particles->particleCount();
    player->PlayFeedbacks({0, 0, 0});
    EXPECT_EQ(particles->particleCount(), before);
    EXPECT_EQ(player->playCount(), 3);
}

TEST_F(FeedbackPlayerTest, PlaysInOneFrameAtTwoPlacesLeaveParticlesAtBoth) {
    // Both plays happen before a frame runs, so the player has already moved to x = 2 when the
    // frame comes. Ten particles must still be at x = -2.
    player->PlayFeedbacks({-2, 0, 0});
    player->PlayFeedbacks({2, 0, 0});
    runner.Frame();
    ASSERT_EQ(particles->particleCount(), 20);
    int left = 0, right = 0;
    for (const Particle& p : particles->particles()) (p.position.x < 0 ? left : right)++;
    EXPECT_EQ(left, 10);
    EXPECT_EQ(right, 10);
    runner.RunFor(0.5f);
    EXPECT_EQ(target->localScale(), Vector3(1));  // the second punch took over from the first's rest
}

TEST_F(FeedbackPlayerTest, DelayedEffectsRunOnRealTimeAtThePlayedPlace) {
    player->effects[0].delay = 0.3f;
    // Game time stands still, so the 0.3 second delay can run out on real time only. Moving the
    // player after the call shows that the place was taken when the play began.
    Time::SetTimeScale(0);
    player->PlayFeedbacks({1, 1, 1});
    player->transform()->SetPosition({9, 9, 9});
    runner.RunFor(0.0f);
    EXPECT_EQ(particles->particleCount(), 0);
    for (int i = 0; i < 20; ++i) runner.Frame();  // a third of a second of real time
    // Put back ahead of the ASSERT, which leaves the test at once when it fails.
    Time::SetTimeScale(1);
    ASSERT_EQ(particles->particleCount(), 10);
    EXPECT_EQ(particles->particles()[0].position, Vector3(1, 1, 1));
}

TEST_F(FeedbackPlayerTest, StopDropsPendingEffectsAndPutsPunchesBackAtRest) {
    player->effects[0].delay = 0.2f;
    player->PlayFeedbacks({0, 0, 0});
    // At 0.1 seconds both effects are unfinished: the burst waits until 0.2 and the punch lasts
    // until 0.4.
    runner.RunFor(0.1f);
    EXPECT_NE(target->localScale(), Vector3(1));
    player->StopFeedbacks();
    // No frame runs between the stop and this check, so the scale has to be restored inside
    // StopFeedbacks.
    EXPECT_EQ(target->localScale(), Vector3(1));
    EXPECT_FALSE(player->IsPlaying());
    runner.RunFor(0.3f);
    EXPECT_EQ(particles->particleCount(), 0);  // the delayed burst never fired
    EXPECT_EQ(target->localScale(), Vector3(1));
}

}  // namespace
}  // namespace tf
