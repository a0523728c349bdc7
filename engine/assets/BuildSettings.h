// BuildSettings: the list of scenes the game ships (_Game/Resources/BuildSettings.json). A scene's build
// index is its position in `scenes`; index 0 is the start scene. `buildType` is the kind of build
// (Development = 0, UA = 1, SoftLaunch = 2, Launch = 3).
//   {"$type": "BuildSettings", "scenes": ["Scenes/Start", "Scenes/Level01"], "buildType": 2}
#pragma once

#include "engine/assets/Asset.h"

#include <string>
#include <vector>

namespace tf {

class BuildSettings final : public Asset {
public:
    std::vector<std::string> scenes;
    int buildType = 2;

    template <class V> void Fields(V& v) {
        v("scenes", scenes);
        v("buildType", buildType);
    }
    TF_VISIT_FIELDS

    // The scene file a list entry names, relative to the content root: "Scenes/Level01",
    // "Level01" and "Scenes/Level01.scene.json" all give "Scenes/Level01.scene.json".
    static std::string SceneFileOf(std::string_view entry);
    // "Level01" for "Scenes/Level01.scene.json".
    static std::string SceneNameOf(std::string_view file);
};

}  // namespace tf
