// AppStartConfig: the start-up modules, object templates instantiated once at start in array order.
// A module is loaded when it is included and active for this kind of build: its activation is exactly
// All, or holds the flag of the build (a CMake setting, TF_BUILD_TYPE; the shipped game is SoftLaunch).
//   {"$type": "AppStartConfig", "_modules": [{"_include": true, "_prefab": "Prefabs/Debug", "_buildTypeActivation": 2}]}
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Prefab.h"

#include <vector>

#ifndef TF_BUILD_TYPE
#define TF_BUILD_TYPE 4
#endif

namespace MorvalenFramework {

// Kinds of build, as flags.
enum class BuildType : int { All = 1, Development = 2, SoftLaunch = 4, Launch = 8, UA = 16 };

class AppStartConfig final : public tf::Asset {
public:
    // The kind of this build.
    static constexpr BuildType CurrentBuildType = static_cast<BuildType>(TF_BUILD_TYPE);

    struct Module {
        bool _include = true;
        tf::AssetRef<tf::Prefab> _prefab;
        int _buildTypeActivation = static_cast<int>(BuildType::All);

        template <class V> void Fields(V& v) {
            v("_include", _include); v("_prefab", _prefab); v("_buildTypeActivation", _buildTypeActivation);
        }
        bool ShouldBeEnabled(BuildType build = CurrentBuildType) const {
            return _include && (_buildTypeActivation == static_cast<int>(BuildType::All) ||
                                (_buildTypeActivation & static_cast<int>(build)) != 0);
        }
        const tf::AssetRef<tf::Prefab>& Prefab() const { return _prefab; }
    };

    std::vector<Module> _modules;

    template <class V> void Fields(V& v) { v("_modules", _modules); }
    TF_VISIT_FIELDS

    const std::vector<Module>& Modules() const { return _modules; }
};

}  // namespace MorvalenFramework
