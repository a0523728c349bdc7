/*
 * Registers the two gallery menu types by short and full name, nothing more.
 */
#include "_Game/Menus/GalleryMenus.h"

#include "engine/reflect/TypeRegistry.h"

namespace Menus {
TF_REGISTER_TYPE(GalleryRewardMenu, "GalleryRewardMenu", "Menus.GalleryRewardMenu");
TF_REGISTER_TYPE(GalleryOptionsMenu, "GalleryOptionsMenu", "Menus.GalleryOptionsMenu");
}  // namespace Menus
