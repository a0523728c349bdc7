// The two menus of the menu gallery: a reward panel and an options panel, plain menus with no
// behaviour of their own, so that each transition can be seen on a real-looking screen.
#pragma once

#include "MorvalenTools/MenuManager/Menu.h"

namespace Menus {

class GalleryRewardMenu final : public MorvalenTools::Menus::Menu {};
class GalleryOptionsMenu final : public MorvalenTools::Menus::Menu {};

}  // namespace Menus
