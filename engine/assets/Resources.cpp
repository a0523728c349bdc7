/*
 * Loads assets by name below the Resources folder through AssetDatabase, reporting content
 * problems but leaving a missing file for the caller to judge.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/ContentProblems.h"

namespace tf {

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view name) {
    std::string error;
    std::shared_ptr<Asset> asset = AssetDatabase::TryLoad(std::string(kFolder) + std::string(name), &error);
    if (!asset && !AssetDatabase::IsMissing(error)) ContentProblems::Report(error);
    return asset;
}

// Checks that a file is found; whether its content can be read is not tested.
bool Resources::Exists(std::string_view name) {
    return !AssetDatabase::FileOf(std::string(kFolder) + std::string(name)).empty();
}

void Resources::ReportWrongType(const Asset& asset, std::string_view expected) {
    ContentProblems::Report(AssetDatabase::WrongTypeMessage(asset, expected));
}

}  // namespace tf
