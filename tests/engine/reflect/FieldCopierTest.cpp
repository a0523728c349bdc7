/*
 * Checks that FieldCopier copies values deeply while object references keep pointing at the same
 * object, unless a remap function swaps them.
 */
#include "ReflectTestTypes.h"
#include "engine/reflect/FieldCopier.h"
#include "engine/reflect/JsonWriter.h"

#include <gtest/gtest.h>

namespace tf::test {
namespace {

TEST(FieldCopier, CopiesEveryFieldDeeply) {
    Everything from;
    from.points = {{9, 9}};
    from.names = {"x"};
    from.grid = {{4}};
    from.ratio = 2.5f;
    from.curve = AnimationCurve::EaseInOut(0, 0, 3, 1);
    auto asset = std::make_shared<Object>();
    from.weapon.Assign("Data/Weapons/Axe1", asset);
    Everything to;
    // The target starts with more points than the source, so the copy has to replace the list, not
    // just overwrite its first entry.
    to.points = {{1, 1}, {2, 2}, {3, 3}};
    std::string error;
    ASSERT_TRUE(FieldCopier::Copy(from, to, {}, &error)) << error;
    EXPECT_EQ(JsonWriter::Write(to), JsonWriter::Write(from));
    EXPECT_EQ(to.curve, from.curve);
    EXPECT_EQ(to.weapon.shared(), asset);  // the same asset, not a copy of it
    from.points[0].x = 1;                  // deep: no sharing
    EXPECT_EQ(to.points[0].x, 9);
}

// Holds references both as plain members and inside a list, so the remap is tested in both places.
struct Holder {
    Ref<Object> a, b;
    std::vector<Ref<Object>> list;
    template <class V> void Fields(V& v) { v("a", a); v("b", b); v("list", list); }
};

TEST(FieldCopier, PassesObjectReferencesThroughTheRemap) {
    Object inside, outside, insideCopy;
    Holder from;
    from.a = &inside;
    from.b = &outside;
    from.list = {&inside, nullptr};
    Holder to;
    // Swaps one object and returns the others unchanged, null included, so the empty list entry
    // stays empty and keeps its place.
    ASSERT_TRUE(FieldCopier::Copy(from, to, [&](Object* o) { return o == &inside ? &insideCopy : o; }));
    EXPECT_EQ(to.a.get(), &insideCopy);
    EXPECT_EQ(to.b.get(), &outside);
    ASSERT_EQ(to.list.size(), 2u);
    EXPECT_EQ(to.list[0].get(), &insideCopy);
    EXPECT_FALSE(to.list[1]);
}

}  // namespace
}  // namespace tf::test
