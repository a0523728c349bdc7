// PrefabData: content that is an object template, instantiated under the loader's PrefabsTransform. Its
// root carries a PrefabContent. The finish callback runs before activation; no progress is reported.
//   {"$type": "PrefabData", "_prefabRef": "Prefabs/Hub"}
#pragma once

#include "MorvalenTools/loader/ContentData.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Prefab.h"

namespace MorvalenTools::LoaderManager {

class PrefabData : public ContentData {
public:
    tf::AssetRef<tf::Prefab> _prefabRef;

    template <class V> void Fields(V& v) {
        ContentData::Fields(v);
        v("_prefabRef", _prefabRef);
    }
    TF_VISIT_FIELDS

    bool CanLoad(std::string* why) const override;
    void Load(ProgressCallback onProgressLoadCallback, FinishLoadCallback onFinishLoadCallback, bool autoActive) override;
    void Unload(FinishUnloadCallback onFinishUnloadCallback) override;
};

}  // namespace MorvalenTools::LoaderManager
