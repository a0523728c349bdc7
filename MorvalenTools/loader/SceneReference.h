// SceneReference: which scene a SceneData loads, as the authoring tools fill it in. The loader uses only
// the build index; the name and path are kept for texts and for loads by name.
//   ref.LoadSceneAsync();   ref.UnloadSceneAsync();   std::string shown = ref.ToString();   // the path
#pragma once

#include "engine/scene/Scene.h"

#include <memory>
#include <string>

namespace MorvalenTools::LoaderManager {

struct SceneReference {
    int sceneBuildIndex = -1;
    std::string sceneName;
    std::string scenePath;

    template <class V> void Fields(V& v) {
        v("sceneBuildIndex", sceneBuildIndex); v("sceneName", sceneName); v("scenePath", scenePath);
    }

    // Additive asynchronous load and unload by build index; null (logged by the engine) when the index
    // is not a scene of the build.
    std::shared_ptr<tf::AsyncOperation> LoadSceneAsync() const;
    std::shared_ptr<tf::AsyncOperation> UnloadSceneAsync() const;
    // The loaded scene of this build index, or null.
    tf::Scene* LoadedScene() const;
    // Whether the build index names a scene of the build whose file exists; `why` says what is wrong.
    bool IsInBuild(std::string* why = nullptr) const;
    // Whether its scene file is still on its way (tf::AssetDatabase::Arriving).
    bool Arriving() const;
    const std::string& ToString() const { return scenePath; }
};

}  // namespace MorvalenTools::LoaderManager
