// Resources: settings assets loaded by resource name from the content root's Resources/ folder.
//   auto settings = Resources::Load<FrameworkSettings>("MorvalenFrameworkSettings");
//   // reads _Game/Resources/MorvalenFrameworkSettings.json; null when there is no such file
#pragma once

#include "engine/assets/AssetDatabase.h"

#include <memory>
#include <string>
#include <string_view>

namespace tf {

class Resources {
public:
    // The folder below the content root that holds them.
    static constexpr std::string_view kFolder = "Resources/";

    // The asset, or null. A missing file is not reported (callers decide); an unreadable one, or one
    // that is not a T, is.
    template <class T = Asset>
    static std::shared_ptr<T> Load(std::string_view name) {
        std::shared_ptr<Asset> asset = LoadAsset(name);
        if (!asset) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) ReportWrongType(*asset, TypeNameOf<T>());
        return typed;
    }
    static std::shared_ptr<Asset> LoadAsset(std::string_view name);
    static bool Exists(std::string_view name);

private:
    static void ReportWrongType(const Asset& asset, std::string_view expected);
};

}  // namespace tf
