#include "engine/assets/TagsAndLayers.h"

#include "engine/reflect/TypeRegistry.h"

namespace tf {
TF_REGISTER_TYPE(TagsAndLayers, "TagsAndLayers");
}  // namespace tf
