/*
 * Moves pictures between PNG files and bottom-up RGBA memory, and measures how two of them differ.
 * WritePng and ReadPng both flip the row order, so a picture written and read back keeps its
 * orientation. CompareBitmaps works on memory alone and builds its difference picture in the same
 * layout.
 */
#include "engine/render/Bitmap.h"

#include "engine/core/Log.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tf {

bool Bitmap::WritePng(const std::string& path) const {
    // The fields are public, so the buffer size is checked against the dimensions before stb walks
    // it by pointer.
    if (empty() || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::Errorf("Cannot write {}: the picture is empty", path);
        return false;
    }
    // The file stores the top row first; ours is bottom row first: write with a negative stride.
    const int stride = width * 4;
    // With 2 x 3 pixels the stride is 8: writing starts at byte 16 and steps back to 8, then 0.
    const std::uint8_t* lastRow = rgba.data() + static_cast<std::size_t>(height - 1) * stride;
    if (!stbi_write_png(path.c_str(), width, height, 4, lastRow, -stride)) {
        Log::Errorf("Cannot write {}", path);
        return false;
    }
    return true;
}

std::optional<Bitmap> Bitmap::ReadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // Reads the dimensions without decoding the pixels. If even that fails, the load below fails
    // too and reports the reason.
    if (stbi_info(path.c_str(), &w, &h, &n) && (w > kMaxSide || h > kMaxSide)) {
        Log::Errorf("Cannot read {}: {} x {} pixels is larger than {} on a side", path, w, h, kMaxSide);
        return std::nullopt;
    }
    // The last argument forces four channels whatever the file holds, so n plays no part in the
    // row size.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Errorf("Cannot read {}: {}", path, stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
        return std::nullopt;
    }
    Bitmap b(w, h);
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(b.rgba.data() + static_cast<std::size_t>(y) * stride,
                    data + static_cast<std::size_t>(h - 1 - y) * stride, stride);
    stbi_image_free(data);
    return b;
}

BitmapDiff CompareBitmaps(const Bitmap& expected, const Bitmap& actual, int tolerance) {
    BitmapDiff d;
    d.sameSize = expected.width == actual.width && expected.height == actual.height && !expected.empty();
    if (!d.sameSize) {
        // Pictures of different size, or empty ones, are not compared pixel by pixel: the count is
        // the larger area, both deltas are at their maximum and the difference image stays empty.
        d.differingPixels = std::max(expected.width * expected.height, actual.width * actual.height);
        d.maxChannelDelta = 255;
        d.meanAbsDelta = 255;
        return d;
    }
    d.image = Bitmap(expected.width, expected.height);
    // Needs 64 bits: 8192 x 8192 pixels with four channels off by 255 add up to about 68 billion.
    long long total = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const std::uint8_t* e = expected.At(x, y);
            const std::uint8_t* a = actual.At(x, y);
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                int delta = std::abs(int(e[c]) - int(a[c]));
                worst = std::max(worst, delta);
                total += delta;
            }
            d.maxChannelDelta = std::max(d.maxChannelDelta, worst);
            std::uint8_t* out = d.image.At(x, y);
            // With tolerance 2, a channel going from 100 to 103 gives worst 3 and the colour (255,
            // 3, 0). Green grows with the error, so the largest ones turn yellow.
            if (worst > tolerance) {
                ++d.differingPixels;
                out[0] = 255;
                out[1] = static_cast<std::uint8_t>(std::min(255, worst));
                out[2] = 0;
            } else {
                // A quarter of the brightness is at most 63, so matching pixels cannot be mistaken
                // for the full red of a difference.
                out[0] = static_cast<std::uint8_t>(e[0] / 4);
                out[1] = static_cast<std::uint8_t>(e[1] / 4);
                out[2] = static_cast<std::uint8_t>(e[2] / 4);
            }
            // Alpha is compared like the other channels, but the result is opaque so that
            // differences show even where the pictures are transparent.
            out[3] = 255;
        }
    }
    // Differences within the tolerance count here too: one channel off by 8 in a 2 x 1 picture
    // gives 8 / 8 = 1.
    d.meanAbsDelta = double(total) / (double(expected.width) * expected.height * 4);
    return d;
}

}  // namespace tf
