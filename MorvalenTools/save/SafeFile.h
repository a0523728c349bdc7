// SafeFile: whole-file reads and crash-safe whole-file writes for save files.
// Write puts the bytes in "<path>.tmp" beside the file, flushes them to the disk and renames the
// temporary over the file, so a reader finds the old contents or the new ones, whole, even when the
// process dies or the device loses power in the middle. A failed write leaves the old file untouched.
#pragma once

#include <string>
#include <string_view>

namespace MorvalenTools::Core::Save {

class SafeFile {
public:
    enum class ReadStatus { Ok, Missing, Failed };

    // False with the reason ("No space left on device") when the file could not be replaced.
    static bool Write(const std::string& path, std::string_view bytes, std::string& error);
    // Missing when there is no regular file at `path`; Failed (with the reason) when it cannot be read.
    static ReadStatus Read(const std::string& path, std::string& bytes, std::string& error);
    // True when a regular file (or a link to one) exists at `path`.
    static bool Exists(const std::string& path);
    // The temporary file a write goes through.
    static std::string TempPathOf(const std::string& path) { return path + ".tmp"; }

    // For crash tests: the points of a write a test can stop the process at, to kill it there. Created:
    // the temporary file exists, empty; HalfWritten: half the bytes are in it; Synced: all of them,
    // flushed to the disk, before it replaces the file; Replaced: renamed over the file, the folder not
    // yet flushed.
    enum class WriteStep { Created, HalfWritten, Synced, Replaced };
    static constexpr int kWriteSteps = 4;
    using WriteStepHook = void (*)(WriteStep step);
    static void SetWriteStepHook(WriteStepHook hook);
};

}  // namespace MorvalenTools::Core::Save
