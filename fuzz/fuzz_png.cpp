// Fuzzes picture decoding as content is loaded: any bytes as a PNG. A picture either decodes within the
// size limit or is refused with a reason; it never allocates for a size it will refuse.
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tf::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tf::Texture2D texture(1, 1, false);
    std::string why;
    if (texture.LoadImage(data, size, &why)) {
        if (texture.width() > tf::Texture2D::kMaxSize || texture.height() > tf::Texture2D::kMaxSize) std::abort();
        if (texture.rawData().size() != static_cast<std::size_t>(texture.width()) * texture.height() * 4) std::abort();
    } else if (why.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
