// PrefabContent: the root component of an object template loaded by a PrefabData. Activating it (either
// way) makes it the loader's active content.
#pragma once

#include "MorvalenTools/loader/Content.h"

namespace MorvalenTools::LoaderManager {

class PrefabContent : public Content {
public:
    void SetActive(bool value) override;
};

}  // namespace MorvalenTools::LoaderManager
