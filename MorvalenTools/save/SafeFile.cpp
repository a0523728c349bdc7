#include "MorvalenTools/save/SafeFile.h"

#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <new>
#include <system_error>

namespace MorvalenTools::Core::Save {

namespace {

// A file-size limit (ulimit -f) must fail the write with EFBIG, as a full disk does, instead of
// killing the game with SIGXFSZ.
[[maybe_unused]] const bool kFileSizeSignalIgnored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the rename has happened
// anyway, so that is not a failure.
void SyncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

namespace {
SafeFile::WriteStepHook g_writeStep = nullptr;
void Step(SafeFile::WriteStep step) {
    if (g_writeStep) g_writeStep(step);
}
}  // namespace

void SafeFile::SetWriteStepHook(WriteStepHook hook) { g_writeStep = hook; }

bool SafeFile::Write(const std::string& path, std::string_view bytes, std::string& error) {
    if (tf::DataFolder::readOnly()) {
        error = "the data folder is read-only for this command";
        return false;
    }
    const std::string temp = TempPathOf(path);
    // A fresh file, never whatever stands at the temporary's name (a link there must not be followed).
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText(errno);
        return false;
    }
    Step(WriteStep::Created);
    const std::size_t half = g_writeStep ? bytes.size() / 2 : bytes.size();
    bool ok = WriteAll(fd, bytes.substr(0, half));
    if (ok && half < bytes.size()) {
        Step(WriteStep::HalfWritten);
        ok = WriteAll(fd, bytes.substr(half));
    }
    ok = ok && ::fsync(fd) == 0;
    int err = errno;
    if (ok) Step(WriteStep::Synced);
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        error = ErrnoText(err);
        ::unlink(temp.c_str());
        return false;
    }
    Step(WriteStep::Replaced);
    SyncFolderOf(path);
    tf::DataFolder::Flush();
    return true;
}

SafeFile::ReadStatus SafeFile::Read(const std::string& path, std::string& bytes, std::string& error) {
    bytes.clear();
    // Non-blocking, so that a pipe in place of the file cannot hang the game; regular files ignore it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
        error = ErrnoText(errno);
        return ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = ErrnoText(errno);
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadStatus::Missing;
    }
    ReadStatus status = ReadStatus::Ok;
    try {
        char buffer[16384];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                error = ErrnoText(errno);
                status = ReadStatus::Failed;
                break;
            }
            if (n == 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (const std::exception&) {  // a file too large for memory
        error = "the file is too large";
        status = ReadStatus::Failed;
    }
    ::close(fd);
    if (status != ReadStatus::Ok) bytes.clear();
    return status;
}

bool SafeFile::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace MorvalenTools::Core::Save
