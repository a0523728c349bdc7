/*
 * Registers AnalyticsSettings under the name that its assets give as "$type".
 */
#include "framework/AnalyticsSettings.h"

#include "engine/reflect/TypeRegistry.h"

TF_REGISTER_TYPE(AnalyticsSettings, "AnalyticsSettings");
