/*
 * Creates an instance of each enabled module and remembers it by list position, so that UnloadAll
 * can destroy it and LoadAll can then run again.
 */
#include "framework/ModuleLoader.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"

namespace MorvalenFramework {

void ModuleLoader::LoadAll() {
    if (_isLoaded) return;
    // Positions are kept, not compacted: with module 1 of 0..2 disabled, the keys are 0 and 2.
    for (int i = 0; i < static_cast<int>(_modulesToLoad.size()); ++i)
        if (_modulesToLoad[static_cast<std::size_t>(i)].ShouldBeEnabled()) LoadModule(i);
    // Set even when a module failed, so a repeated call does not retry it.
    _isLoaded = true;
}

void ModuleLoader::LoadModule(int index) {
    const AppStartConfig::Module& module = _modulesToLoad[static_cast<std::size_t>(index)];
    if (!module.Prefab()) {
        tf::Log::Errorf("[FRAMEWORK] Start-up module {} has no template", index);
        return;
    }
    if (tf::GameObject* instance = tf::Instantiate(module.Prefab())) _loadedModules[index] = instance;
}

void ModuleLoader::UnloadAll() {
    for (auto& [index, instance] : _loadedModules)
        if (tf::GameObject* object = instance.get()) tf::Destroy(object);
    _loadedModules.clear();
    _isLoaded = false;
}

tf::GameObject* ModuleLoader::Loaded(int index) const {
    auto found = _loadedModules.find(index);
    return found == _loadedModules.end() ? nullptr : found->second.get();
}

}  // namespace MorvalenFramework
