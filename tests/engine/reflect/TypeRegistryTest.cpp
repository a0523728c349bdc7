/*
 * Registers small classes under short names at namespace scope and checks that they can be found,
 * named, created and visited through their TypeInfo. The registry's contents are shared by the
 * tests: the lookups rely on the TF_REGISTER_TYPE lines having taken effect before a test runs,
 * and the last test adds a competing registration on purpose. That addition must leave the first
 * owner of the name in place.
 */
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

namespace MorvalenTools::AudioManager {
// The class has the name of its namespace, so its full name repeats the word while its registered
// name is the short one.
class AudioManager : public tf::Behaviour {
public:
    float volume = 1;
    template <class V> void Fields(V& v) { v("volume", volume); }
    TF_VISIT_FIELDS
    void Update() override {}
};
}  // namespace MorvalenTools::AudioManager

namespace tf::test {
namespace {

class Spawner : public Behaviour {
public:
    // Picked up by the registry as a trait of the type. Spawner has no Update of its own, unlike
    // AudioManager, so hasUpdate must be false for it.
    static constexpr int ExecutionOrder = -50;
    int count = 0;
    template <class V> void Fields(V& v) { v("count", count); }
    TF_VISIT_FIELDS
};

struct Listener : Object {
    // Declared above the registrations because they append to it before the tests start.
    static inline std::vector<std::string> seen;
    template <class U> static void OnRegisterType(const TypeInfo& info) { seen.push_back(info.name); }
};
struct Listened : Listener {};
struct Unregistered : Object {};
struct Impostor : Object {};

TF_REGISTER_TYPE(MorvalenTools::AudioManager::AudioManager, "AudioManager");
// The third argument replaces the full name that would otherwise come from the C++ namespaces.
TF_REGISTER_TYPE(Spawner, "Spawner", "Game.Spawner");
TF_REGISTER_TYPE(Listened, "Listened");

TEST(TypeRegistry, FindsTypesByNameAndClassWithTheirFullNames) {
    const TypeInfo* audio = TypeRegistry::Find("AudioManager");
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->fullName, "MorvalenTools.AudioManager.AudioManager");
    EXPECT_EQ(TypeRegistry::FullNameOf<MorvalenTools::AudioManager::AudioManager>(),
              "MorvalenTools.AudioManager.AudioManager");
    EXPECT_EQ(TypeRegistry::FullNameOf<Spawner>(), "Game.Spawner");
    // An unregistered class still gets a name, derived from its C++ one, anonymous namespace
    // included.
    EXPECT_EQ(TypeRegistry::FullNameOf<Unregistered>(), "tf.test.(anonymous namespace).Unregistered");
    EXPECT_EQ(TypeNameOf<Spawner>(), "Spawner");
    EXPECT_EQ(TypeRegistry::Find("Nothing"), nullptr);
    EXPECT_TRUE(audio->IsComponent());
    EXPECT_EQ(TypeRegistry::Of<Listened>()->kind, TypeInfo::Kind::Object);
}

TEST(TypeRegistry, MakesInstancesAndVisitsTheirFields) {
    const TypeInfo* info = TypeRegistry::Find("Spawner");
    ASSERT_NE(info, nullptr);
    std::unique_ptr<Object> made = info->create();
    // create returns a plain Object pointer, so the cast proves that the registered class was
    // built.
    auto* spawner = dynamic_cast<Spawner*>(made.get());
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(TypeRegistry::Of(*made), info);
    EXPECT_TRUE(info->isInstance(*made));
    EXPECT_EQ(info->traits().executionOrder, -50);
    EXPECT_FALSE(info->traits().hasUpdate);
    EXPECT_TRUE(TypeRegistry::Find("AudioManager")->traits().hasUpdate);

    // Adds up the int values instead of counting fields, so the result shows that the visitor saw
    // this instance's own data: count is set to 41 and the sum must be 41.
    struct CountInts : FieldVisitor {
        int ints = 0;
        void VisitBool(std::string_view, bool&) override {}
        void VisitInt(std::string_view, int& v) override { ints += v; }
        void VisitInt64(std::string_view, std::int64_t&) override {}
        void VisitUInt(std::string_view, std::uint32_t&) override {}
        void VisitFloat(std::string_view, float&) override {}
        void VisitDouble(std::string_view, double&) override {}
        void VisitString(std::string_view, std::string&) override {}
        void VisitRecord(std::string_view, RecordRef) override {}
        void VisitList(std::string_view, ListRef) override {}
        void VisitAsset(std::string_view, AssetRefBase&) override {}
        void VisitObjectRef(std::string_view, RefSlot) override {}
    } counter;
    spawner->count = 41;
    info->visit(*made, counter);
    EXPECT_EQ(counter.ints, 41);
}

TEST(TypeRegistry, TellsBaseClassesAboutRegisteredSubclassesAndKeepsContestedNames) {
    EXPECT_EQ(Listener::seen, std::vector<std::string>{"Listened"});
    // Impostor claims a taken name. Find must still return the first class, and the clash is
    // recorded as a text. Only the start of that text is compared, since the second class's name
    // is derived.
    TypeRegistry::Register<Impostor>("Spawner");
    EXPECT_EQ(TypeRegistry::Find("Spawner")->fullName, "Game.Spawner");
    ASSERT_FALSE(TypeRegistry::Conflicts().empty());
    EXPECT_NE(TypeRegistry::Conflicts().back().find("type name 'Spawner' is registered for both Game.Spawner and"),
              std::string::npos);
}

}  // namespace
}  // namespace tf::test
