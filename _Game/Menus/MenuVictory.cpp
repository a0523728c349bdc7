/*
 * Turns remaining health into a star count, keeps it, and paints it when it is set and again as
 * the menu shows.
 */
#include "_Game/Menus/MenuVictory.h"

#include "_Game/sound/GameSoundEvents.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace Menus {

TF_REGISTER_TYPE(MenuVictory, "MenuVictory", "Menus.MenuVictory");

int MenuVictory::StarsFor(float healthFraction) {
    // Comparisons with NaN are false, so the negation catches it; 0.5 passes here, misses two
    // thirds and gives 2.
    if (!(healthFraction >= 1.f / 3.f)) return 1;  // NaN too
    return healthFraction >= 2.f / 3.f ? 3 : 2;
}

void MenuVictory::SetStars(int stars) {
    // Bounded by the images present: 5 with three images becomes 3, and with none it becomes 0.
    _earned = std::clamp(stars, 0, static_cast<int>(_stars.size()));
    PaintStars();
}

void MenuVictory::PaintStars() {
    static const tf::Color kLit = tf::Color::white(), kDark{0.22f, 0.27f, 0.36f, 0.85f};
    for (std::size_t i = 0; i < _stars.size(); ++i)
        if (tf::Image* star = _stars[i].get()) star->SetColor(static_cast<int>(i) < _earned ? kLit : kDark);
}

void MenuVictory::OnShowStart() {
    Menu::OnShowStart();
    if (_button) _button->SetInteractable(true);
    PaintStars();
    for (const auto& burst : _celebration)
        if (tf::UiParticles* p = burst.get()) p->Play();
    Game::Scripts::Sound::GameSoundEvents::Victory().Invoke();
}

}  // namespace Menus
