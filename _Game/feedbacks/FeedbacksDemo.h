// FeedbacksDemo: drives the Feedbacks scene. It plays each feedback of the layer in turn and then the
// tutorial hand's gestures, naming each in the caption: a collect burst into the coin counter,
// damage and reward texts, floating icons, coins flying out of the moving dummy, then the hand's tap
// loop, swipes, glide and follow. The dummy sways so that the riding feedbacks show it. Real time.
//   {"$type": "FeedbacksDemo", "layer": {"$id": 6}, "caption": {"$id": 4}, "counter": {"$id": 1}, ...}
#pragma once

#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "engine/object/Behaviour.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace Game {

class FeedbacksDemo final : public tf::Behaviour {
public:
    tf::Ref<MorvalenTools::Menus::Feedbacks::UiFeedback> layer;
    tf::Ref<tf::Text> caption;
    tf::Ref<tf::RectTransform> counter;
    tf::Ref<tf::Text> amount;
    tf::Ref<tf::RectTransform> chest;
    tf::Ref<tf::RectTransform> row;
    tf::Ref<tf::Transform> dummy;
    tf::AssetRef<MorvalenTools::Menus::Feedbacks::UiFeedbackData> damage;
    tf::AssetRef<MorvalenTools::Menus::Feedbacks::UiFeedbackData> reward;
    tf::AssetRef<tf::Sprite> heart;
    tf::AssetRef<tf::Sprite> skull;

    template <class V> void Fields(V& v) {
        v("layer", layer); v("caption", caption); v("counter", counter); v("amount", amount); v("chest", chest);
        v("row", row); v("dummy", dummy); v("damage", damage); v("reward", reward); v("heart", heart);
        v("skull", skull);
    }
    TF_VISIT_FIELDS

    // Rounds of the whole cycle completed, and the coins the counter shows.
    int Rounds() const { return rounds_; }
    int Coins() const { return coins_; }

    void Start() override;
    void Update() override;

private:
    tf::Routine Cycle();
    void Caption(const char* text);
    void AddCoins(int coins);
    int rounds_ = 0;
    int coins_ = 0;
    float sway_ = 0;
};

}  // namespace Game
