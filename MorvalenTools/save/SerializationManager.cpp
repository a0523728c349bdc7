/*
 * Saving encodes the record completely in memory, picks the target path by the resolve mode and
 * then writes; loading reads the whole file into a string and lays its contents over an existing
 * record. JSON and binary each have their own encoder but share the rest: both saves go through
 * WriteResolved, both loads through ReadText and Report. The state kept between calls is the set
 * of failing paths, which turns repeated write errors on one path into a single message and a
 * later success into a recovery message.
 */
#include "MorvalenTools/save/SerializationManager.h"

#include "MorvalenTools/save/FileConfiguration.h"
#include "MorvalenTools/save/SafeFile.h"
#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/reflect/BinaryEncoding.h"
#include "engine/reflect/JsonOverwriter.h"
#include "engine/reflect/JsonWriter.h"

#include <filesystem>
#include <set>
#include <string>

namespace MorvalenTools::Core::Save {

namespace fs = std::filesystem;

namespace {
// Files whose last write failed (reported when they started failing).
std::set<std::string>& FailingPaths() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised. It holds resolved paths, the ones actually written, not the requested ones.
    static std::set<std::string> paths;
    return paths;
}
// The constant exists for its initialiser: the comma expression registers the shutdown hook before
// the game runs, then yields true.
[[maybe_unused]] const bool kForget = (tf::EngineLoop::AtShutdown([] { FailingPaths().clear(); }), true);

constexpr int kMaxIncrementTries = 1000;

// The four characters after "_" read leniently as a counter: optional spaces and sign, then digits.
bool ParseCounter(std::string_view s, int& out) {
    // Trims spaces at both ends, takes one sign and then accepts digits only: " 12 " gives 12,
    // "-003" gives -3, "12.s" fails at the dot. `out` is written on success only.
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    bool negative = false;
    if (b < e && (s[b] == '+' || s[b] == '-')) negative = s[b++] == '-';
    // Blanks or a lone sign are no counter; without this test they would read as 0.
    if (b == e) return false;
    int n = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        // NextCandidate passes four characters at most, so n stays below 10000 and cannot
        // overflow.
        n = n * 10 + (s[i] - '0');
    }
    out = negative ? -n : n;
    return true;
}

// The next name for Increment: "a.save" -> "a_0001.save", "a_0001.save" -> "a_0002.save".
// Only the file name is searched for the counter, so a "_1234" in a folder name never sends the
// file into another folder.
std::string NextCandidate(const std::string& candidate, const std::string& extension) {
    fs::path p(candidate);
    std::string name = p.filename().string();
    std::string folder = p.parent_path().string();
    // The last underscore counts, so "a_b_0007.save" becomes "a_b_0008.save" and the earlier one
    // stays part of the name.
    std::size_t underscore = name.rfind('_');
    int n = 0;
    // Exactly four characters must follow the underscore. "a_12.save" offers "12.s", which is no
    // number, so it becomes "a_12_0001.save" through the last return.
    if (underscore != std::string::npos && name.size() >= underscore + 5 &&
        ParseCounter(std::string_view(name).substr(underscore + 1, 4), n))
        return JoinPath(folder, fmt::format("{}{:04d}{}", name.substr(0, underscore + 1), n + 1, extension));
    return JoinPath(folder, p.stem().string() + "_0001" + extension);
}

}  // namespace

// The return value says whether the write may go ahead; `newFullPath` is filled in either case.
// Ignore refuses the write.
bool SerializationManager::ResolveExistingFile(ExistingFileResolveMode mode, const std::string& fullPath,
                                               std::string& newFullPath) {
    switch (mode) {
        case ExistingFileResolveMode::Replace:
            newFullPath = fullPath;
            return true;
        case ExistingFileResolveMode::Ignore:
            newFullPath = fullPath;
            return false;
        case ExistingFileResolveMode::Increment: {
            newFullPath = fullPath;
            // Taken once from the requested path, so each candidate ends in the same extension.
            const std::string extension = fs::path(fullPath).extension().string();
            // Each round derives the next name from the last one: with "a.save" and "a_0001.save"
            // on disk, the loop ends at "a_0002.save". A path that is still free is kept
            // unchanged.
            for (int tries = 1; SafeFile::Exists(newFullPath); ++tries) {
                newFullPath = NextCandidate(newFullPath, extension);
                if (tries >= kMaxIncrementTries) {
                    tf::Log::Info("count OUT, more than 1000 file with same user name");
                    break;
                }
            }
            return true;
        }
    }
    return false;
}

bool SerializationManager::ResolvePathConflict(const std::string& filePath, std::string& newFilePath,
                                               ExistingFileResolveMode fileResolveMode) {
    fs::path folder = fs::path(filePath).parent_path();
    // Passing the error code keeps the filesystem calls from throwing. A bare file name has an
    // empty parent, so there is no folder to make.
    std::error_code ec;
    // A folder that cannot be made shows up as the write's error.
    if (!folder.empty() && !fs::is_directory(folder, ec) && !tf::DataFolder::readOnly()) fs::create_directories(folder, ec);
    return ResolveExistingFile(fileResolveMode, filePath, newFilePath);
}

// Last step of both saves. The path after conflict resolution is the key for failure reports, so
// an incremented name is tracked apart from the name that was asked for.
bool SerializationManager::WriteResolved(std::string_view bytes, const std::string& filePath,
                                         ExistingFileResolveMode mode) {
    std::string path;
    if (!ResolvePathConflict(filePath, path, mode)) {
        tf::Log::Errorf("[Save] Error, can not solve conflict with file path name {}", filePath);
        return false;
    }
    std::string error;
    if (!SafeFile::Write(path, bytes, error)) {
        // The game goes on with its values in memory; the next save tries again, and a file that keeps
        // failing is reported once, not at every save.
        if (FailingPaths().insert(path).second) tf::Log::Errorf("[Save] Error, fail to write file at {}: {}", path, error);
        return false;
    }
    // erase returns 1 only if this path had failed before, so ordinary saves log nothing here. It
    // also re-arms the error message for the next failure.
    if (FailingPaths().erase(path) > 0) tf::Log::Infof("[Save] {} is written again", path);
    return true;
}

bool SerializationManager::SaveToJson(tf::RecordRef dataToSave, const std::string& filePath,
                                      ExistingFileResolveMode fileResolveMode) {
    // Encoding finishes before any folder or file is touched, so an exception here leaves the
    // previous save as it was.
    std::string text;
    try {
        text = tf::JsonWriter::Write(dataToSave);
    } catch (const std::exception& e) {  // out of memory
        tf::Log::Errorf("[Save] Error, fail to write file at {}: {}", filePath, e.what());
        return false;
    }
    return WriteResolved(text, filePath, fileResolveMode);
}

bool SerializationManager::SaveToBinary(tf::RecordRef dataToSave, const std::string& filePath,
                                        ExistingFileResolveMode fileResolveMode) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = tf::BinaryEncoding::Write(dataToSave);
    } catch (const std::exception& e) {
        tf::Log::Errorf("[Save] Error, fail to write file at {}: {}", filePath, e.what());
        return false;
    }
    // The view only borrows `bytes`, which stays alive until the write has returned. The length is
    // passed explicitly because binary data may contain zero bytes.
    return WriteResolved(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), filePath,
                         fileResolveMode);
}

// Used for JSON and binary alike; the string is just a byte buffer. A missing file is returned
// without a log line so that each caller can decide whether that is an error.
SerializationManager::ReadOutcome SerializationManager::ReadText(const std::string& filePath, std::string& text) {
    std::string error;
    switch (SafeFile::Read(filePath, text, error)) {
        case SafeFile::ReadStatus::Ok: return ReadOutcome::Read;
        case SafeFile::ReadStatus::Missing: return ReadOutcome::Missing;
        case SafeFile::ReadStatus::Failed: break;
    }
    tf::Log::Errorf("[Save] Error, fail to load file at {}", filePath);
    tf::Log::Infof("[Save] Reason: {}", error);
    return ReadOutcome::Failed;
}

void SerializationManager::ReportProblems(const std::string& filePath, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems)
        tf::Log::Warningf("[Save] {} in the file at {}; the field keeps its value", problem, filePath);
}

// The outcome of reading a save: the load error and its reason, or the per-field problems.
bool SerializationManager::Report(const tf::ReadResult& result, const std::string& filePath) {
    // A failed result ends the load. Problems with single fields are only warnings: the load still
    // counts as successful.
    if (!result) {
        tf::Log::Errorf("[Save] Error, fail to load file at {}", filePath);
        tf::Log::Infof("[Save] Reason: {}", result.error);
        return false;
    }
    ReportProblems(filePath, result.problems);
    return true;
}

bool SerializationManager::OverwriteFromJson(tf::RecordRef dataToOverwrite, const std::string& filePath) {
    std::string text;
    // Missing and Failed both give false, but only Failed has been logged, so a first start
    // without a save stays quiet.
    if (ReadText(filePath, text) != ReadOutcome::Read) return false;
    return Report(tf::JsonOverwriter::Overwrite(std::string_view(text), dataToOverwrite), filePath);
}

bool SerializationManager::LoadFromJson(tf::RecordRef into, const std::string& filePath) {
    // The same as overwriting: fields absent from the file keep the values `into` already has,
    // which for the template version are the defaults of a new T.
    return OverwriteFromJson(into, filePath);
}

bool SerializationManager::LoadFromBinary(tf::RecordRef into, const std::string& filePath) {
    std::string bytes;
    switch (ReadText(filePath, bytes)) {
        case ReadOutcome::Read: break;
        // Unlike the JSON path, a missing binary file is logged as an error.
        case ReadOutcome::Missing:
            tf::Log::Errorf("[Save] Error, can not load from path {}", filePath);
            return false;
        case ReadOutcome::Failed: return false;
    }
    return Report(tf::BinaryEncoding::Overwrite(
                      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), into),
                  filePath);
}

}  // namespace MorvalenTools::Core::Save
