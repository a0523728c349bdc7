// SerializationManager: save objects to and from files, through their field lists.
//   SerializationManager::SaveToJson(save, path, ExistingFileResolveMode::Replace);
//   SerializationManager::OverwriteFromJson(save, path);   // false: no file, or not readable
// JSON files hold one compact object: the persisted fields in declaration order, base class first.
// Reading overwrites: members present replace their fields, the others keep their values. Every write
// replaces the file atomically (see SafeFile), so a crash never leaves a file cut short. Failures are
// logged and returned; nothing throws.
#pragma once

#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/JsonOverwriter.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace MorvalenTools::Core::Save {

class SerializationManager {
public:
    enum class ExistingFileResolveMode { Replace = 0, Increment = 1, Ignore = 2 };

    template <class T>
    static bool SaveToJson(const T& dataToSave, const std::string& filePath, ExistingFileResolveMode fileResolveMode) {
        return SaveToJson(tf::RecordRef::Of(const_cast<T&>(dataToSave)), filePath, fileResolveMode);
    }
    static bool SaveToJson(tf::RecordRef dataToSave, const std::string& filePath, ExistingFileResolveMode fileResolveMode);

    template <class T>
    static bool OverwriteFromJson(T& dataToOverwrite, const std::string& filePath) {
        return OverwriteFromJson(tf::RecordRef::Of(dataToOverwrite), filePath);
    }
    static bool OverwriteFromJson(tf::RecordRef dataToOverwrite, const std::string& filePath);

    // A new T read from the file; null when there is no file or it cannot be read.
    template <class T>
    static std::unique_ptr<T> LoadFromJson(const std::string& filePath) {
        auto data = std::make_unique<T>();
        if (!LoadFromJson(tf::RecordRef::Of(*data), filePath)) return nullptr;
        return data;
    }
    static bool LoadFromJson(tf::RecordRef into, const std::string& filePath);

    template <class T>
    static bool SaveToBinary(const T& dataToSave, const std::string& filePath, ExistingFileResolveMode fileResolveMode) {
        return SaveToBinary(tf::RecordRef::Of(const_cast<T&>(dataToSave)), filePath, fileResolveMode);
    }
    static bool SaveToBinary(tf::RecordRef dataToSave, const std::string& filePath, ExistingFileResolveMode fileResolveMode);

    template <class T>
    static std::unique_ptr<T> LoadFromBinary(const std::string& filePath) {
        auto data = std::make_unique<T>();
        if (!LoadFromBinary(tf::RecordRef::Of(*data), filePath)) return nullptr;
        return data;
    }
    static bool LoadFromBinary(tf::RecordRef into, const std::string& filePath);

private:
    // Creates the file's folder, then resolves an existing file by the mode.
    static bool ResolvePathConflict(const std::string& filePath, std::string& newFilePath,
                                    ExistingFileResolveMode fileResolveMode);
    static bool ResolveExistingFile(ExistingFileResolveMode mode, const std::string& fullPath, std::string& newFullPath);
    static bool WriteResolved(std::string_view bytes, const std::string& filePath, ExistingFileResolveMode mode);
    enum class ReadOutcome { Read, Missing, Failed };
    static ReadOutcome ReadText(const std::string& filePath, std::string& text);
    static void ReportProblems(const std::string& filePath, const std::vector<std::string>& problems);
    static bool Report(const tf::ReadResult& result, const std::string& filePath);
};

}  // namespace MorvalenTools::Core::Save
