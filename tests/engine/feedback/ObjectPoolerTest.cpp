// The simple pool: inactive instances are handed out oldest first, a new one is made only when every
// instance is in use, and deactivating an instance gives it back.
#include "engine/app/EngineRunner.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/feedback/ObjectPooler.h"
#include "engine/reflect/JsonDocument.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Makes a prefab from JSON text in memory, handing over the parsed document. It uses EXPECT
// because ASSERT works only in functions that return void.
std::shared_ptr<tf::Prefab> Spark() {
    auto doc = std::make_shared<tf::JsonDocument>();
    std::string error;
    EXPECT_TRUE(doc->Parse(R"({"name": "Spark"})", error)) << error;
    auto prefab = std::make_shared<tf::Prefab>();
    prefab->SetDescription(doc, "Prefabs/Spark.prefab.json");
    return prefab;
}

TEST(ObjectPooler, HandsOutInactiveInstancesAndGrowsOnlyWhenAllAreInUse) {
    tf::EngineRunner runner;
    tf::GameObject* go = tf::GameObject::Create("Pool");
    // The object stays inactive until the template and the size are set. Activating it then fills
    // the pool, here with two inactive instances.
    go->SetActive(false);
    auto* pool = go->AddComponent<tf::ObjectPooler>();
    pool->objectToPool = tf::AssetRef<tf::Prefab>(Spark());
    pool->poolSize = 2;
    go->SetActive(true);
    ASSERT_EQ(pool->PooledObjects().size(), 2u);
    for (const auto& g : pool->PooledObjects()) EXPECT_FALSE(g->activeSelf());

    tf::GameObject* a = pool->GetPooledGameObject();
    EXPECT_EQ(pool->GetPooledGameObject(), a) << "not taken until its caller activates it";
    a->SetActive(true);
    tf::GameObject* b = pool->GetPooledGameObject();
    b->SetActive(true);
    EXPECT_NE(a, b);
    // With a and b both active nothing is free, so the pool grows from 2 to 3 and parents the new
    // instance to its own object like this one.
    tf::GameObject* c = pool->GetPooledGameObject();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pool->PooledObjects().size(), 3u);
    EXPECT_EQ(c->transform()->parent(), go->transform());
    c->SetActive(true);

    // Now b is the one inactive instance, so it comes back without growth.
    b->SetActive(false);
    EXPECT_EQ(pool->GetPooledGameObject(), b);
    // ReturnAll deactivates the instances but keeps them, so the size stays 3.
    pool->ReturnAll();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(pool->PooledObjects().size(), 3u);
}

TEST(ObjectPooler, WithoutATemplateItLogsAndHandsOutNothing) {
    tf::EngineRunner runner;
    // Capturing starts before the pool exists, so messages from its creation count as well. The
    // check asks for at least one, leaving repeats open.
    tf::LogCapture log;
    auto* pool = tf::GameObject::Create("Pool")->AddComponent<tf::ObjectPooler>();
    EXPECT_EQ(pool->GetPooledGameObject(), nullptr);
    EXPECT_GE(log.Count(tf::LogLevel::Error, "no object to pool"), 1);
}

}  // namespace
