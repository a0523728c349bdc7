#include "MorvalenTools/core/SingletonScriptableObject.h"

#include "engine/assets/Resources.h"

#include <algorithm>

namespace MorvalenTools::Core::DesignPatterns {

namespace {
std::vector<SingletonScriptableObjectBase::Entry>& Entries() {
    static std::vector<SingletonScriptableObjectBase::Entry> v;
    return v;
}
// The loaded assets stay alive for the run, whatever else lets go of them.
std::vector<std::shared_ptr<tf::Asset>>& Loaded() {
    static auto* v = new std::vector<std::shared_ptr<tf::Asset>>;  // outlives the object table at exit
    return *v;
}
}  // namespace

void SingletonScriptableObjectBase::Add(Entry entry) {
    Entries().push_back(std::move(entry));
    // Settings assets first: auto-created services may read them.
    tf::EngineLoop::AtBoot(&SingletonScriptableObjectBase::LoadAll, -100);
}

const std::vector<SingletonScriptableObjectBase::Entry>& SingletonScriptableObjectBase::Registered() {
    return Entries();
}

void SingletonScriptableObjectBase::LoadAll() {
    tf::EngineLoop::AtShutdown([] { Loaded().clear(); });
    for (const Entry& entry : Entries()) {
        std::shared_ptr<tf::Asset> asset = tf::Resources::LoadAsset(entry.filename);
        if (!asset || !entry.type->isInstance(*asset)) continue;
        auto& loaded = Loaded();
        if (std::find(loaded.begin(), loaded.end(), asset) != loaded.end()) continue;
        auto* singleton = dynamic_cast<SingletonScriptableObjectBase*>(asset.get());
        if (!singleton) continue;
        loaded.push_back(asset);
        singleton->Initialize();
    }
}

}  // namespace MorvalenTools::Core::DesignPatterns
