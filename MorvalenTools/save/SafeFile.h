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

    // For crash tests: called inside every write once the bytes are in the temporary file and before it
    // replaces the file (a test stops the process there to kill it at that exact point).
    using MidWriteHook = void (*)();
    static void SetMidWriteHook(MidWriteHook hook);
};

}  // namespace MorvalenTools::Core::Save
