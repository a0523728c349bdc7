// ModuleLoader: instantiates the start-up modules of an AppStartConfig as root objects, once, and
// destroys them again. It does not keep them across scene loads: persistent singletons do that.
//   ModuleLoader loader(config->Modules());  loader.LoadAll();  ...  loader.UnloadAll();
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "framework/AppStartConfig.h"

#include <map>
#include <vector>

namespace MorvalenFramework {

class ModuleLoader {
public:
    explicit ModuleLoader(std::vector<AppStartConfig::Module> modulesToLoad) : _modulesToLoad(std::move(modulesToLoad)) {}

    void LoadAll();
    void UnloadAll();
    bool IsLoaded() const { return _isLoaded; }
    // The instance of module `index` of the list, or null when it was not loaded.
    tf::GameObject* Loaded(int index) const;
    int LoadedCount() const { return static_cast<int>(_loadedModules.size()); }

private:
    void LoadModule(int index);

    std::vector<AppStartConfig::Module> _modulesToLoad;
    std::map<int, tf::Ref<tf::GameObject>> _loadedModules;  // by position in the list
    bool _isLoaded = false;
};

}  // namespace MorvalenFramework
