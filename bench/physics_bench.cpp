// Physics costs the fight and the puzzle pay every frame:
//   Step500Boxes        one fixed step with 500 dynamic boxes resting on a floor (kept awake: the worst
//                       case; ...Sleeping lets them settle asleep as they would in play). Target <= 1 ms.
//   StepJointedAtRest   "72 jointed bodies at rest": six 12-body chains lying on a ground box, settled
//                       and asleep, as six ragdolls between fights. Target <= 0.05 ms per step.
//   StepJointedInMotion the same rigs kept awake and pushed about. For comparison with the above.
//   StepVsRawBullet     the 500 awake boxes stepped by our module and by a bare Bullet world holding the
//                       same bodies, alternately in one process; prints both times and their ratio.
//   FrameWithRigsMoving whole headless frames (60 Hz over 50 Hz steps) with the six rigs in motion and
//                       interpolated: the spread of frame CPU time (a frame runs no step or one).
//   Raycast100          10,000 rays into a field of 100 mixed colliders, the time per ray.  Target <= 1 us.
#include "bench/BenchTarget.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace tf;

constexpr float kStep = 0.02f;

Vector3 BoxSlot(int i) { return {(i % 25) * 1.5f - 18, 0.5f, (i / 25) * 1.5f - 15}; }

void BoxesOnAFloor(float sleepThreshold) {
    auto* floor = GameObject::Create("floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    for (int i = 0; i < 500; ++i) {
        auto* g = GameObject::Create("box");
        g->transform()->SetPosition(BoxSlot(i));
        g->AddComponent<BoxCollider>();
        g->AddComponent<Rigidbody>()->SetSleepThreshold(sleepThreshold);
    }
    for (int i = 0; i < 150; ++i) Physics::Simulate(kStep);  // settled on the floor
}

void Step500Boxes(benchmark::State& state, float sleepThreshold) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    BoxesOnAFloor(sleepThreshold);
    auto& physics = *PhysicsModule::Current();
    for (auto _ : state) physics.Step(kStep);
    state.counters["bodies"] = physics.world().bodyCount();
}
void BM_Step500Boxes(benchmark::State& state) { Step500Boxes(state, 0.f); }
void BM_Step500BoxesSleeping(benchmark::State& state) { Step500Boxes(state, 0.005f); }
BENCHMARK(BM_Step500Boxes)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(BM_Step500Boxes, "cpu_time <= 1 ms");
BENCHMARK(BM_Step500BoxesSleeping)->Unit(benchmark::kMicrosecond);

// Six chains of 12 boxes joined end to end by cone-twist joints, lying side by side on a ground box.
std::vector<Rigidbody*> JointedRigs(float sleepThreshold) {
    auto* ground = GameObject::Create("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    std::vector<Rigidbody*> bodies;
    for (int rig = 0; rig < 6; ++rig) {
        Rigidbody* previous = nullptr;
        for (int part = 0; part < 12; ++part) {
            auto* g = GameObject::Create("part");
            g->transform()->SetPosition({part * 0.32f - 2, 0.1f, rig * 1.5f - 4});
            g->AddComponent<BoxCollider>()->SetSize({0.3f, 0.2f, 0.2f});
            auto* rb = g->AddComponent<Rigidbody>();
            rb->SetMass(2.f);
            rb->SetSleepThreshold(sleepThreshold);
            if (previous) {
                auto* j = g->AddComponent<ConeTwistJoint>();
                j->SetConnectedBody(previous);
                j->SetAnchor({-0.16f, 0, 0});
                j->SetLimits(30, 30, 10);
            }
            bodies.push_back(rb);
            previous = rb;
        }
    }
    return bodies;
}

int Awake(const std::vector<Rigidbody*>& bodies) {
    int n = 0;
    for (auto* b : bodies) n += b->IsSleeping() ? 0 : 1;
    return n;
}

void BM_StepJointedAtRest(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    auto bodies = JointedRigs(0.005f);
    auto& physics = *PhysicsModule::Current();
    for (int i = 0; i < 500 && Awake(bodies) > 0; ++i) physics.Step(kStep);
    for (auto _ : state) physics.Step(kStep);
    state.counters["bodies"] = static_cast<double>(bodies.size());
    state.counters["awake"] = Awake(bodies);
}
BENCHMARK(BM_StepJointedAtRest)->Unit(benchmark::kMicrosecond);
TF_BENCH_TARGET(BM_StepJointedAtRest, "cpu_time <= 0.05 ms");

void BM_StepJointedInMotion(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    auto bodies = JointedRigs(0.f);
    auto& physics = *PhysicsModule::Current();
    for (int i = 0; i < 50; ++i) physics.Step(kStep);
    int step = 0;
    for (auto _ : state) {
        // Every half second one rig is thrown up at one end, as hits would.
        if (++step % 25 == 0) bodies[static_cast<std::size_t>((step / 25) % 6 * 12)]->AddForce({0, 6, 1}, ForceMode::VelocityChange);
        physics.Step(kStep);
    }
    state.counters["awake"] = Awake(bodies);
}
BENCHMARK(BM_StepJointedInMotion)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRigsMoving(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    auto bodies = JointedRigs(0.f);
    for (auto* b : bodies) b->SetInterpolation(RigidbodyInterpolation::Interpolate);
    runner.RunFrames(60);
    std::vector<double> times;
    times.reserve(1 << 20);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) bodies[static_cast<std::size_t>((frame / 30) % 6 * 12)]->AddForce({0, 6, 1}, ForceMode::VelocityChange);
        auto t0 = Clock::now();
        runner.Frame();
        if (times.size() < times.capacity()) times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    auto at = [&](double q) { return times.empty() ? 0.0 : times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))]; };
    state.counters["min_us"] = at(0);
    state.counters["p50_us"] = at(0.5);
    state.counters["p95_us"] = at(0.95);
    state.counters["max_us"] = at(1);
}
BENCHMARK(BM_FrameWithRigsMoving)->Unit(benchmark::kMicrosecond);

// The same 500 boxes and floor in a bare Bullet world, set up as our world sets up its bodies.
struct RawBullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(50, 0.5f, 50)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::unique_ptr<btCollisionObject> floor;
    std::vector<std::unique_ptr<btRigidBody>> boxes;

    RawBullet() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        world.getSolverInfo().m_leastSquaresResidualThreshold = 1e-5f;
        floorShape.setMargin(0.04f);
        boxShape.setMargin(0.04f);
        floor = std::make_unique<btCollisionObject>();
        floor->setCollisionShape(&floorShape);
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor->setFriction(0.6f);
        world.addCollisionObject(floor.get(), 2, 1 | 8);
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < 500; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
            info.m_friction = 0.6f;
            info.m_restitution = 0;
            auto body = std::make_unique<btRigidBody>(info);
            Vector3 p = BoxSlot(i);
            body->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            // Angular drag 0.05 at 50 Hz, as our bodies get it.
            const double perStep = 1.0 / (1.0 + 0.05 * kStep);
            body->setDamping(0, static_cast<btScalar>(1.0 - std::pow(perStep, 1.0 / kStep)));
            body->setSleepingThresholds(0, 0);
            world.addRigidBody(body.get(), 1, 1 | 2 | 4 | 8 | 16);
            boxes.push_back(std::move(body));
        }
        for (int i = 0; i < 150; ++i) world.stepSimulation(kStep, 0, kStep);
    }
    ~RawBullet() {
        for (auto& b : boxes) world.removeRigidBody(b.get());
        world.removeCollisionObject(floor.get());
    }
};

void BM_StepVsRawBullet(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    BoxesOnAFloor(0.f);
    auto& physics = *PhysicsModule::Current();
    RawBullet raw;
    double ours = 0, bare = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        physics.Step(kStep);
        auto t1 = Clock::now();
        raw.world.stepSimulation(kStep, 0, kStep);
        auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
        bare += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / n;
    state.counters["bullet_us"] = bare / n;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_StepVsRawBullet)->Unit(benchmark::kMicrosecond);

void BM_Raycast100(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineRunner runner;
    RandomStream rnd(7);
    auto inField = [&] { return Vector3(rnd.Range(-10.f, 10.f), rnd.Range(-10.f, 10.f), rnd.Range(-10.f, 10.f)); };
    for (int i = 0; i < 100; ++i) {
        auto* g = GameObject::Create("c");
        g->transform()->SetPosition(inField());
        g->transform()->SetRotation(Quaternion::Euler(rnd.Range(0.f, 360.f), rnd.Range(0.f, 360.f), 0));
        switch (i % 3) {
            case 0: g->AddComponent<BoxCollider>()->SetSize({1.5f, 1, 2}); break;
            case 1: g->AddComponent<SphereCollider>()->SetRadius(0.8f); break;
            default: g->AddComponent<CapsuleCollider>(); break;
        }
    }
    constexpr int kRays = 10000;
    std::vector<Ray> rays;
    for (int i = 0; i < kRays; ++i) {
        Vector3 from = inField() * 3.f;
        rays.emplace_back(from, inField() - from);
    }
    for (int i = 0; i < 10; ++i) Physics::Simulate(kStep);  // as in play: the world has stepped
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Ray& r : rays) hits += Physics::Raycast(r, 100.f).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["per_ray"] =
        benchmark::Counter(kRays, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["hit_share"] = static_cast<double>(hits) / kRays;
}
BENCHMARK(BM_Raycast100)->Unit(benchmark::kMillisecond);
TF_BENCH_TARGET(BM_Raycast100, "per_ray <= 1 us");

}  // namespace

BENCHMARK_MAIN();
