/*
 * Turns a configuration into a path and back, and derives numbered variants of it. The path is put
 * together on request from the folder, name and extension, with the persistent data folder in
 * front in relative mode. Nothing here creates or opens a file; CreateIterationFrom only asks
 * whether one exists.
 */
#include "MorvalenTools/save/FileConfiguration.h"

#include "engine/platform/Application.h"

#include <fmt/format.h>

#include <filesystem>
#include <limits>

namespace MorvalenTools::Core::Save {

namespace fs = std::filesystem;

std::string JoinPath(std::string_view folder, std::string_view part) {
    // Joining with an empty path would leave a trailing separator, "a/" instead of "a".
    if (part.empty()) return std::string(folder);
    if (folder.empty()) return std::string(part);
    return (fs::path(folder) / fs::path(part)).string();
}

FileConfiguration::FileConfiguration(DirectoryMode directoryMode, std::string directory, std::string fileName,
                                     std::string fileExtension)
    : directoryMode(directoryMode),
      directory(std::move(directory)),
      fileName(std::move(fileName)),
      fileExtension(std::move(fileExtension)) {}

FileConfiguration::FileConfiguration(std::string_view fullpath) : directoryMode(DirectoryMode::FullPath) {
    fs::path p(fullpath);
    directory = p.parent_path().string();
    // Only the last extension is split off: "a.tar.gz" gives the name "a.tar" and the extension
    // "gz".
    fileName = p.stem().string();
    std::string ext = p.extension().string();
    fileExtension = ext.empty() ? ext : ext.substr(1);
}

std::string FileConfiguration::fileDirectory() const {
    if (directoryMode == DirectoryMode::RelativeToPersistentDataPath)
        return JoinPath(tf::Application::persistentDataPath(), directory);
    return directory;
}

std::string FileConfiguration::GetFilePath() const {
    return JoinPath(fileDirectory(), fileName + "." + fileExtension);
}

std::string FileConfiguration::GetFileIterationName(std::string_view fileName, int iteration) {
    if (iteration < 2) return std::string(fileName);
    return fmt::format("{}_{:04d}", fileName, iteration);
}

FileConfiguration FileConfiguration::CreateIterationFrom(const FileConfiguration& fileConfig, int iterationIndex) {
    auto make = [&](int i) {
        return FileConfiguration(DirectoryMode::FullPath, fileConfig.fileDirectory(),
                                 GetFileIterationName(fileConfig.fileName, i), fileConfig.fileExtension);
    };
    if (iterationIndex != -1) return make(iterationIndex);
    // Iterations 0 and 1 both give the plain name, so the first numbered candidate is "_0002".
    for (int i = 0;; ++i) {
        FileConfiguration candidate = make(i);
        std::error_code ec;
        // An error while checking counts as not existing and ends the search. The limit test
        // returns before ++i could overflow.
        if (!fs::exists(candidate.GetFilePath(), ec) || i == std::numeric_limits<int>::max()) return candidate;
    }
}

}  // namespace MorvalenTools::Core::Save
