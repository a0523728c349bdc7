/*
 * Registers UiFeedbackData with the type registry under a short and a namespaced name.
 */
#include "MorvalenTools/feedbacks/UiFeedbackData.h"

#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::Menus::Feedbacks {

TF_REGISTER_TYPE(UiFeedbackData, "UiFeedbackData", "MorvalenTools.Menus.Feedbacks.UiFeedbackData");

}  // namespace MorvalenTools::Menus::Feedbacks
