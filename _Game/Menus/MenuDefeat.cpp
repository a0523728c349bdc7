#include "_Game/Menus/MenuDefeat.h"

#include "engine/reflect/TypeRegistry.h"

namespace Menus {

TF_REGISTER_TYPE(MenuDefeat, "MenuDefeat", "Menus.MenuDefeat");

}  // namespace Menus
