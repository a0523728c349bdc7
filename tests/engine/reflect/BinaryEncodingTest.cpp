/*
 * Checks that a record survives being written to bytes and read back, and that bad bytes are
 * refused without harm. Filled supplies a record with awkward values, Write encodes it, and
 * Overwrite reads the bytes into an existing object. Results are mostly compared through their
 * JSON text, which covers the whole record in one comparison.
 */
#include "ReflectTestTypes.h"
#include "engine/reflect/BinaryEncoding.h"
#include "engine/reflect/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tf::test {
namespace {

// Picks values that are easily lost: integer limits, a mask with its top bit set, negative zero,
// and empty lists both on their own and inside another.
Everything Filled() {
    Everything e;
    e.flag = false;
    e.count = INT32_MIN;
    e.big = INT64_MAX;
    e.mask = 0x80000001u;
    e.ratio = -1.f / 3.f;
    e.precise = 6.02214076e23;
    // The length of 10 is given because the text holds a zero byte; without it the string would
    // end after "nul".
    e.text = std::string("nul\0inside", 10) + "\u00e9";
    e.v3 = {-0.f, 1e-30f, 3e30f};
    e.cell = {INT32_MAX, -1};
    e.rotation = Quaternion::Euler(0, 90, 0);
    e.points = {{1, 2}, {3, 4}, {5, 6}};
    e.names.clear();
    e.bits = {false, false, true, true};
    e.grid = {{}, {-1, 0, 1}};
    e.weapon.SetPath("Data/Weapons/Axe1");
    e.curve = AnimationCurve::EaseInOut(0, 1, 2, 3);
    e.gradient.SetKeys({{Color::red(), 0}, {Color::blue(), 1}}, {{0, 0}, {1, 1}});
    return e;
}

TEST(BinaryEncoding, RoundTripsEveryFieldKind) {
    Everything original = Filled();
    std::vector<std::uint8_t> bytes = BinaryEncoding::Write(original);
    Everything copy;
    ReadResult r = BinaryEncoding::Overwrite(bytes, copy);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(JsonWriter::Write(copy), JsonWriter::Write(original));
    EXPECT_EQ(copy.text, original.text);
    EXPECT_EQ(copy.ratio, original.ratio);
    // Negative zero compares equal to zero, so only the sign bit shows that it was kept.
    EXPECT_TRUE(std::signbit(copy.v3.x));
    EXPECT_EQ(copy.curve, original.curve);
    EXPECT_EQ(copy.gradient, original.gradient);

    // NaN is unequal even to itself, so it gets its own round trip and is checked with isnan.
    original.precise = NAN;
    ASSERT_TRUE(BinaryEncoding::Overwrite(BinaryEncoding::Write(original), copy).ok);
    EXPECT_TRUE(std::isnan(copy.precise));
}

TEST(BinaryEncoding, FollowsTheOverwriteRules) {
    // A smaller record's encoding read into a bigger one: only its members change.
    LevelSave small;
    small.level = 7;
    small.saveConfig.fileName = "other";
    PlayerSave player;
    player.seenWeapons = {1, 2};
    player._version = 3;
    ASSERT_TRUE(BinaryEncoding::Overwrite(BinaryEncoding::Write(small), player).ok);
    EXPECT_EQ(player.level, 7);
    // The version goes from 3 to 0 because the smaller record has that member too and its value is
    // written even though it is zero. The seen weapons are not part of that record, so they stay.
    EXPECT_EQ(player._version, 0);
    EXPECT_EQ(player.saveConfig.fileName, "other");
    EXPECT_EQ(player.seenWeapons, (std::vector<int>{1, 2}));
}

TEST(BinaryEncoding, DamagedDataFailsAndChangesNothing) {
    std::vector<std::uint8_t> bytes = BinaryEncoding::Write(Filled());
    Everything target;
    const std::string before = JsonWriter::Write(target);
    // Tries each shorter length, from no bytes up to one byte missing. The same target is used
    // throughout, so a partial write by any attempt would show in the comparison after the loop.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        ReadResult r = BinaryEncoding::Overwrite(cut, target);
        ASSERT_FALSE(r.ok) << "cut at " << n;
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_EQ(JsonWriter::Write(target), before);

    std::vector<std::uint8_t> trailing = bytes;
    trailing.push_back(0);
    // Positions count from 0, so the first extra byte sits at exactly the old size.
    EXPECT_EQ(BinaryEncoding::Overwrite(trailing, target).error, "unexpected data after the end at byte " +
                                                                     std::to_string(bytes.size()));
    std::vector<std::uint8_t> header = bytes;
    header[0] = 'X';
    EXPECT_EQ(BinaryEncoding::Overwrite(header, target).error, "not binary field data (bad header)");
    std::vector<std::uint8_t> deep = {'T', 'F', 'B', '1'};
    // The four header bytes put byte 133 at 129 bytes into this run: the reader must stop at its
    // depth limit and not follow the nesting through all 1000.
    deep.insert(deep.end(), 1000, 8);  // arrays in arrays
    EXPECT_EQ(BinaryEncoding::Overwrite(deep, target).error, "nesting too deep at byte 133");
    std::vector<std::uint8_t> notObject = {'T', 'F', 'B', '1', 2};
    EXPECT_EQ(BinaryEncoding::Overwrite(notObject, target).error, "expected a JSON object");
    EXPECT_EQ(JsonWriter::Write(target), before);
}

}  // namespace
}  // namespace tf::test
