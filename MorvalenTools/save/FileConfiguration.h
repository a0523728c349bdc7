// FileConfiguration: which file a save object is read from and written to.
//   FileConfiguration{}                                          -> <persistent data>/mySave.save
//   FileConfiguration{DirectoryMode::RelativeToPersistentDataPath, "profiles/main", "player", "save"}
//   FileConfiguration{"/sdcard/backup/player.save"}              -> FullPath mode, split into its parts
#pragma once

#include <string>
#include <string_view>

namespace MorvalenTools::Core::Save {

enum class DirectoryMode { RelativeToPersistentDataPath = 0, FullPath = 1 };

class FileConfiguration {
public:
    DirectoryMode directoryMode = DirectoryMode::RelativeToPersistentDataPath;
    std::string directory;
    std::string fileName = "mySave";
    std::string fileExtension = "save";

    FileConfiguration() = default;
    FileConfiguration(DirectoryMode directoryMode, std::string directory, std::string fileName,
                      std::string fileExtension);
    // FullPath mode: the folder part, the name without extension, the extension without its dot.
    explicit FileConfiguration(std::string_view fullpath);

    // The folder of the file: below the persistent data folder (an absolute `directory` wins), or
    // `directory` itself in FullPath mode.
    std::string fileDirectory() const;
    std::string GetFilePath() const;

    // `fileName` for iterations below 2, else `fileName` + "_0002", "_0003", ... ("_12345" past four digits).
    static std::string GetFileIterationName(std::string_view fileName, int iteration);
    // A FullPath configuration for iteration `iterationIndex` of the file; -1 picks the first that does
    // not exist yet.
    static FileConfiguration CreateIterationFrom(const FileConfiguration& fileConfig, int iterationIndex);

    template <class V>
    void Fields(V& v) {
        v("directoryMode", directoryMode);
        v("directory", directory);
        v("fileName", fileName);
        v("fileExtension", fileExtension);
    }

    friend bool operator==(const FileConfiguration&, const FileConfiguration&) = default;
};

// Joins two path parts as ordinary path joining does: an empty part adds nothing, an absolute second
// part replaces the first.
std::string JoinPath(std::string_view folder, std::string_view part);

}  // namespace MorvalenTools::Core::Save
