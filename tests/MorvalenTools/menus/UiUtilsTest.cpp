/*
 * Checks the strings that RichText builds and the life cycle of objects in a UiPool. The RichText
 * tests first pin exact output, then pass a combined string through the engine's own markup parser
 * to show that both sides agree on the tags. The pool tests share PoolRig and follow instances
 * between the Alive and Destroyed collections of a prefab's pool data. An instance's name carries
 * its prefab's name and an index, and several checks depend on that format.
 */
#include "MorvalenTools/menus/utils/RichText.h"
#include "MorvalenTools/menus/utils/UiPool.h"
#include "engine/app/EngineRunner.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/Font.h"

#include <gtest/gtest.h>

namespace {

using MorvalenTools::Menus::Utils::RichText;
using MorvalenTools::Menus::Utils::UiPool;

TEST(RichText, TimesAndAmounts) {
    // Seconds are rounded up: 61.2 s counts as 62 s and reads 1:02. FourDigits only pads the
    // minutes.
    EXPECT_EQ(RichText::GetTimeString(61.2f), "1:02");
    EXPECT_EQ(RichText::GetTimeString(61.2f, RichText::TimeFormats::FourDigits), "01:02");
    EXPECT_EQ(RichText::GetTimeString(0), "0:00");
    // Minutes do not roll over into hours.
    EXPECT_EQ(RichText::GetTimeString(3600), "60:00");
    // The default clamp drops the fraction, so 9999.9 stays below the 10000 from which the short K
    // form is used.
    EXPECT_EQ(RichText::GetCurrencyString(9999.9), "9999");
    EXPECT_EQ(RichText::GetCurrencyString(12345), "12.3 K");
    EXPECT_EQ(RichText::GetCurrencyString(12345, false), "12345");
    // Round sends halves to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(RichText::GetCurrencyString(2.5, true, RichText::ClampTypes::Round), "2");
    EXPECT_EQ(RichText::GetCurrencyString(3.5, true, RichText::ClampTypes::Round), "4");
    EXPECT_EQ(RichText::GetCurrencyString(2.1, true, RichText::ClampTypes::Ceil), "3");
    EXPECT_EQ(RichText::GetCurrencyString(10000), "10.0 K");
}

TEST(RichText, Tags) {
    const tf::Color gold(1, 0.788f, 0.235f, 1);
    // Channels are rounded to the nearest byte: 0.788 * 255 = 200.9 becomes C9, where truncation
    // would give C8. In the same way an alpha of 0.5 becomes 80.
    EXPECT_EQ(RichText::Color(gold), "<color=#FFC93CFF>");
    EXPECT_EQ(RichText::Color("x", tf::Color(1, 0, 0, 0.5f)), "<color=#FF000080>x</color>");
    EXPECT_EQ(RichText::Align(RichText::TextAligns::Center), "<align=\"center\">");
    EXPECT_EQ(RichText::Align(RichText::TextAligns::BackToDefault), "</align>");
    EXPECT_EQ(RichText::Bold("b"), "<b>b</b>");
    EXPECT_EQ(RichText::Subscript("2"), "<sub>2</sub>");
    EXPECT_EQ(RichText::Font("t", "Title"), "<font=\"Title\">t</font>");
    EXPECT_EQ(RichText::Mark("m", tf::Color(1, 1, 0, 0.25f)), "<mark=#FFFF0040>m</mark>");
    // Both scales are accepted: 150 is taken as a percentage and 0.5 as a fraction, giving 150%
    // and 50%.
    EXPECT_EQ(RichText::FontSize(150), "<size=150%>");
    EXPECT_EQ(RichText::FontSize(0.5f), "<size=50%>");
    EXPECT_EQ(RichText::VerticalOffset(0.25f), "<voffset=0.25em>");
    EXPECT_EQ(RichText::VerticalOffset(1.05f), "<voffset=1.05em>");
    EXPECT_EQ(RichText::VerticalOffset(-0.25f), "<voffset=-0.25em>");
    EXPECT_EQ(RichText::GetTmpIcon("coin"), "<sprite name=\"coin\">");
    EXPECT_EQ(RichText::GetTmpIcon(2), "<sprite index=\"2\">");
    // The icon is drawn at 150% and the size is then set back to 100% for the value, which is
    // raised by a quarter em. In the right-hand form the offset is closed before the icon, so the
    // icon is not raised.
    EXPECT_EQ(RichText::GetLeftIconedValue(120, 0), "<size=150%><sprite index=\"0\"><size=100%><voffset=0.25em> 120");
    EXPECT_EQ(RichText::GetRightIconedValue("9", "coin"),
              "<voffset=0.25em>9</voffset> <size=150%><sprite name=\"coin\"><size=100%>");
}

TEST(RichText, WhatItWritesTheTextComponentReads) {
    // Every helper's tags are consumed by the text's markup: only the value and icons are drawn.
    std::u32string in;
    tf::DecodeUtf8(RichText::GetLeftIconedValue(RichText::Bold(RichText::Color("42", tf::Color::red())), "coin") +
                       RichText::Align(RichText::TextAligns::Right) + RichText::Mark("!", tf::Color::white()) +
                       RichText::FontSize(0.8f) + RichText::Italic("i") + RichText::Font("f", "Title"),
                   in);
    std::vector<tf::MarkupChar> out;
    tf::TextMarkup::Parse(in, tf::TextStyle{}, nullptr, out);
    std::string drawn;
    // The parser yields U+FFFC for a sprite, shown here as #. The space after it comes from
    // GetLeftIconedValue. A tag the parser did not understand would leave its own characters in
    // the result.
    for (const auto& c : out) drawn.push_back(c.codepoint == 0xFFFC ? '#' : static_cast<char>(c.codepoint));
    EXPECT_EQ(drawn, "# 42!if");
}

// The prefab is an ordinary scene object, and its name "Coin" is what instance and container names
// are built from.
struct PoolRig {
    tf::EngineRunner runner;
    UiPool* pool;
    tf::GameObject* prefab;
    PoolRig() {
        pool = tf::GameObject::Create("Feedbacks")->AddComponent<UiPool>();
        prefab = tf::GameObject::Create("Coin");
        prefab->AddComponent<tf::RectTransform>();
    }
};

TEST(UiPool, NamesInstancesAndRecyclesTheOldestFirst) {
    PoolRig rig;
    tf::GameObject* a = rig.pool->Create(rig.prefab);
    tf::GameObject* b = rig.pool->Create(rig.prefab);
    tf::GameObject* c = rig.pool->Create(rig.prefab);
    EXPECT_EQ(a->name(), "Coin |0");
    EXPECT_EQ(b->name(), "Coin |1");
    EXPECT_EQ(c->name(), "Coin |2");
    EXPECT_EQ(a->transform()->parent()->gameObject()->name(), "Pool Coin");
    EXPECT_TRUE(rig.pool->Remove(b));
    EXPECT_FALSE(b->activeSelf());
    // The removed instance is reused before a new one is made: the same object comes back, active
    // again.
    tf::GameObject* d = rig.pool->Create(rig.prefab);
    EXPECT_EQ(d, b);
    EXPECT_TRUE(d->activeSelf());
    // The live ones are a, c and the reused b.
    EXPECT_EQ(rig.pool->Pool(rig.prefab)->Alive.size(), 3u);
    // A placed instance comes back under the container.
    tf::GameObject* layer = tf::GameObject::Create("Layer");
    // Nothing is waiting for reuse at this point, so this is a new instance, placed under the
    // given parent instead of the container.
    tf::GameObject* e = rig.pool->Create(rig.prefab, layer->transform());
    EXPECT_EQ(e->transform()->parent(), layer->transform());
    EXPECT_TRUE(rig.pool->Remove(e, rig.prefab));
    EXPECT_EQ(e->transform()->parent()->gameObject()->name(), "Pool Coin");
    // Objects the pool did not make are not taken.
    EXPECT_FALSE(rig.pool->Remove(tf::GameObject::Create("Stranger")));
    // A name in the pool's own format is not enough; there has to be a pool that made the object.
    EXPECT_FALSE(rig.pool->Remove(tf::GameObject::Create("Gem |0")));
}

TEST(UiPool, PrewarmMakesOnlyWhatIsMissing) {
    PoolRig rig;
    rig.pool->Create(rig.prefab);
    rig.pool->Create(rig.prefab);
    // The requested count is a total that includes live instances: two are alive, so three
    // inactive ones are added with indices 2 to 4.
    rig.pool->PrewarmPool(rig.prefab, 5);
    const auto* data = rig.pool->Pool(rig.prefab);
    EXPECT_EQ(data->Destroyed.size(), 3u);
    EXPECT_EQ(data->NextIndex(), 5);
    EXPECT_EQ(data->Destroyed.back()->name(), "Coin |4");
    EXPECT_FALSE(data->Destroyed.front()->activeSelf());
    // Five instances exist already, so asking for four creates nothing and the next index stays at
    // 5.
    rig.pool->PrewarmPool(rig.prefab, 4);
    EXPECT_EQ(data->NextIndex(), 5);
}

TEST(UiPool, RemoveInWaitsGameTime) {
    PoolRig rig;
    tf::GameObject* a = rig.pool->Create(rig.prefab);
    rig.pool->RemoveIn(a, 0.5f);
    rig.runner.RunFor(0.3f);
    EXPECT_TRUE(a->activeSelf());
    rig.runner.RunFor(0.3f);
    EXPECT_FALSE(a->activeSelf());
    // The index suffix is cut off to recover the prefab's name, and a name without a suffix is
    // returned unchanged.
    EXPECT_EQ(UiPool::GetPrefabName("Coin |3"), "Coin");
    EXPECT_EQ(UiPool::GetPrefabName("Coin"), "Coin");
}

}  // namespace
