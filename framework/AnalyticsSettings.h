// AnalyticsSettings: the framework settings' analytics switches, read by the game's analytics service.
//   {"$type": "AnalyticsSettings", "_logEventsSentInEditor": true, "_sendFpsEvents": true}
#pragma once

#include "engine/assets/Asset.h"

class AnalyticsSettings final : public tf::Asset {
public:
    bool _logEventsSentInEditor = true;
    bool _sendFpsEvents = true;
    template <class V> void Fields(V& v) { v("_logEventsSentInEditor", _logEventsSentInEditor); v("_sendFpsEvents", _sendFpsEvents); }
    TF_VISIT_FIELDS
};
