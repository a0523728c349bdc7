/*
 * Registers the test menu types under the names that the template text uses as "$type".
 */
#include "tests/MorvalenTools/MenuManager/MenuRig.h"

namespace menus_test {
TF_REGISTER_TYPE(MenuA, "MenuA", "Tests.MenuA");
TF_REGISTER_TYPE(MenuB, "MenuB", "Tests.MenuB");
TF_REGISTER_TYPE(MenuC, "MenuC", "Tests.MenuC");
TF_REGISTER_TYPE(Missing, "Missing", "Tests.Missing");
}  // namespace menus_test
