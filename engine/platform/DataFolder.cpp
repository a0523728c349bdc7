#include "engine/platform/DataFolder.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tf {

namespace {
bool g_readOnly = false;
}

void DataFolder::SetReadOnly(bool readOnly) { g_readOnly = readOnly; }
bool DataFolder::readOnly() { return g_readOnly; }

void DataFolder::Flush() {
#ifdef __EMSCRIPTEN__
    // The page's tfFlushData syncs the IndexedDB-backed folder; without the page (a bare module) there
    // is nothing to write back to.
    EM_ASM({
        if (Module["tfFlushData"]) Module["tfFlushData"]();
    });
#endif
}

}  // namespace tf
