/*
 * Looks up the feedback layer on each call and hands it the target with one of the game's looks.
 * Damage numbers take an extra step through DamageNumbers so that they don't cover one another;
 * reward texts and coins go straight to the layer. The text calls return null when they have
 * nothing to play on, so callers must check before using the result.
 */
#include "_Game/feedbacks/GameFeedbacks.h"

#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "MorvalenTools/feedbacks/UiFeedbackObject.h"
#include "_Game/feedbacks/DamageNumbers.h"
#include "engine/assets/AssetRef.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

#include <string>

namespace Game {

using MorvalenTools::Menus::Feedbacks::UiFeedback;
using MorvalenTools::Menus::Feedbacks::UiFeedbackData;

namespace {
// The game's looks, by path: the asset database keeps them once loaded (nothing static here would
// outlive the engine run that loaded it).
tf::AssetRef<UiFeedbackData> Look(const char* path) { return tf::AssetRef<UiFeedbackData>(std::string(path)); }

// Passes the number through unchanged, null included, so a caller can wrap the play call in its
// return statement.
tf::Text* KeptApart(tf::Text* number, bool mega) {
    using MorvalenTools::Menus::Feedbacks::UiFeedbackObject;
    // Tracking works on the feedback object, which sits on the same game object as the text.
    if (number) DamageNumbers::Track(number->gameObject()->GetComponent<UiFeedbackObject>(), mega);
    return number;
}
}  // namespace

tf::Text* GameFeedbacks::Damage(const tf::Transform* target, int amount) {
    UiFeedback* layer = UiFeedback::Instance();
    if (!layer || !target) return nullptr;
    return KeptApart(layer->Text.PlayFromTransform(target, amount, Look(DAMAGE)), false);
}

tf::Text* GameFeedbacks::MegaDamage(const tf::Transform* target, int amount) {
    UiFeedback* layer = UiFeedback::Instance();
    if (!layer || !target) return nullptr;
    // The flag gives this number first place when spots are shared out, so smaller hits move
    // around it.
    return KeptApart(layer->Text.PlayFromTransform(target, amount, Look(MEGA_DAMAGE)), true);
}

tf::Text* GameFeedbacks::Reward(const tf::Transform* target, std::string_view text) {
    UiFeedback* layer = UiFeedback::Instance();
    if (!layer || !target) return nullptr;
    return layer->Text.PlayFromTransform(target, text, Look(REWARD));
}

// Takes a fixed point, so it suits a reward whose object may be about to go.
tf::Text* GameFeedbacks::Reward(const tf::Vector3& worldPosition, std::string_view text) {
    UiFeedback* layer = UiFeedback::Instance();
    if (!layer) return nullptr;
    return layer->Text.PlayFromWorld(worldPosition, text, Look(REWARD));
}

void GameFeedbacks::Coins(MorvalenTools::Menus::Feedbacks::CollectFeedback::Count count, const tf::RectTransform* from,
                          const tf::RectTransform* to, std::function<void()> onEnd, std::function<void()> onEachLanded) {
    UiFeedback* layer = UiFeedback::Instance();
    // On this early return neither callback runs, so a caller must not rely on onEnd for something
    // that has to happen, such as paying out the coins.
    if (!layer || !from || !to) return;
    layer->Collect.Play(count, from, to, {}, std::move(onEnd), std::move(onEachLanded));
}

void GameFeedbacks::CoinsFromWorld(MorvalenTools::Menus::Feedbacks::CollectFeedback::Count count,
                                   const tf::Transform* from, const tf::RectTransform* to, std::function<void()> onEnd,
                                   std::function<void()> onEachLanded) {
    UiFeedback* layer = UiFeedback::Instance();
    // As in Coins, a missing layer or end point drops both callbacks without calling them.
    if (!layer || !from || !to) return;
    layer->Collect.PlayFromTransform(count, from, to, {}, std::move(onEnd), std::move(onEachLanded));
}

}  // namespace Game
