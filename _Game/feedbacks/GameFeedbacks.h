// GameFeedbacks: the game's one-line calls into the feedback layer, with the game's own looks (damage
// and reward texts, coin bursts). Each does nothing when no layer exists (a scene without the menu
// manager), so the fight and the menus call them unconditionally:
//   Game::GameFeedbacks::Damage(enemy->transform(), 25);                 // "25" rises from the enemy
//   Game::GameFeedbacks::Reward(player->transform(), "COMBO x3");
//   Game::GameFeedbacks::CoinsFromWorld(5, enemy->transform(), coinCounterRect, [] { ... });
//   Game::GameFeedbacks::Coins(250.0, chestRect, coinCounterRect);       // currency: the count follows
// The world points go through the main camera.
#pragma once

#include "MorvalenTools/feedbacks/CollectFeedback.h"
#include "engine/core/Math.h"

#include <functional>
#include <string_view>

namespace tf {
class RectTransform;
class Text;
class Transform;
}  // namespace tf

namespace Game {

class GameFeedbacks {
public:
    static constexpr const char* DAMAGE = "Data/Feedbacks/DamageText";
    static constexpr const char* REWARD = "Data/Feedbacks/RewardText";
    static constexpr const char* MEGA_DAMAGE = "Data/Feedbacks/MegaDamageText";

    // A damage number riding on a fighter, kept clear of the other numbers showing (DamageNumbers).
    static tf::Text* Damage(const tf::Transform* target, int amount);
    // The mega attack's blow: a big gold number, unlike any other hit.
    static tf::Text* MegaDamage(const tf::Transform* target, int amount);
    // A reward text ("+5", "COMBO x3") riding on an object, or rising from a world point.
    static tf::Text* Reward(const tf::Transform* target, std::string_view text);
    static tf::Text* Reward(const tf::Vector3& worldPosition, std::string_view text);
    // Coins flying between two UI rectangles, or out of a moving world object into a rectangle.
    static void Coins(MorvalenTools::Menus::Feedbacks::CollectFeedback::Count count, const tf::RectTransform* from,
                      const tf::RectTransform* to, std::function<void()> onEnd = nullptr,
                      std::function<void()> onEachLanded = nullptr);
    static void CoinsFromWorld(MorvalenTools::Menus::Feedbacks::CollectFeedback::Count count,
                               const tf::Transform* from, const tf::RectTransform* to,
                               std::function<void()> onEnd = nullptr, std::function<void()> onEachLanded = nullptr);
};

}  // namespace Game
