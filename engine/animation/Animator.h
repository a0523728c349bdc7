// Animator: the skeletal animation controller of an object. For now only the parameter identifiers:
// StringToHash turns a parameter or state name into the number the controller keys it by, the same
// for the whole run and on every platform.
#pragma once

#include <string_view>

namespace tf {

class Animator {
public:
    // A 32-bit CRC of the UTF-8 name, as a signed int; "" gives 0.
    static int StringToHash(std::string_view name);
};

}  // namespace tf
