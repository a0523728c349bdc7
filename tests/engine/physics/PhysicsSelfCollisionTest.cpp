// Bodies of one self-collision group pass through each other (a ragdoll's parts), while bodies of
// different groups, or of none, still collide.
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(PhysicsSelfCollisionTest, OnlyBodiesOfOneGroupIgnoreEachOther) {
    struct Case {
        int groupA, groupB;
        bool collide;
    };
    for (const Case& c : {Case{0, 0, true}, Case{7, 7, false}, Case{7, 8, true}, Case{7, 0, true}}) {
        SCOPED_TRACE(::testing::Message() << c.groupA << " / " << c.groupB);
        PhysicsWorld world;
        world.SetGravity(Vector3(0));
        // Two boxes overlapping by half their width: touching bodies are pushed apart.
        BodyDesc a, b;
        a.selfCollisionGroup = c.groupA;
        b.selfCollisionGroup = c.groupB;
        BodyId ida = world.CreateBody(a, {Vector3(0)});
        BodyId idb = world.CreateBody(b, {Vector3(0.5f, 0, 0)});
        world.CreateCollider({ShapeDims{ColliderShape::Box, Vector3(0.5f)}, {Vector3(0)}, false, ida});
        world.CreateCollider({ShapeDims{ColliderShape::Box, Vector3(0.5f)}, {Vector3(0.5f, 0, 0)}, false, idb});
        for (int i = 0; i < 10; ++i) world.Step(0.02f);
        const float gap = world.BodyPose(idb).position.x - world.BodyPose(ida).position.x;
        if (c.collide)
            EXPECT_GT(gap, 0.6f);
        else
            EXPECT_FLOAT_EQ(gap, 0.5f);
    }
}

}  // namespace
}  // namespace tf
