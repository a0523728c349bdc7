// The eighteen weapon pictures: six kinds, three variants each.
#pragma once

#include "Painter.h"

#include <vector>

namespace pictures {

// In the order the weapon groups are authored: Dagger, Sword, Axe, Spear, Hammer, GreatSword;
// variants 1 to 3 within each. Names are the file stems ("Dagger1" ... "GreatSword3").
std::vector<Picture> AllPictures();

} // namespace pictures
