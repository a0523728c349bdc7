// DataFolder: makes the per-user data folder durable after a write. Natively a written file is on
// disk already; in the browser the folder is an in-memory copy of IndexedDB, which the page writes
// back when asked. Called after every save and preferences write:
//   if (SafeFile::Write(path, bytes, error)) DataFolder::Flush();
#pragma once

namespace tf {

class DataFolder {
public:
    // Starts writing the data folder back to durable storage (the page coalesces overlapping calls);
    // a no-op where files are durable once written.
    static void Flush();
    // Commands that only read (--show-saves, --check-content) make the folder read-only: preferences
    // and saves are then never written, and a write is refused with a reason.
    static void SetReadOnly(bool readOnly);
    static bool readOnly();
};

}  // namespace tf
