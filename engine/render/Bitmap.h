// Bitmap: RGBA8 pixels in memory (bottom row first), read from and written to PNG files, and compared
// within a tolerance (the golden-image tests, screenshots).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tf {

struct Bitmap {
    // ReadPng refuses larger pictures before decoding them (a screen is far smaller).
    static constexpr int kMaxSide = 8192;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // bottom row first

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }

    // Writes a PNG (top row first in the file, as image viewers expect); false and an error on failure.
    bool WritePng(const std::string& path) const;
    // Reads a PNG into RGBA; nothing and an error naming the file when it cannot be read.
    static std::optional<Bitmap> ReadPng(const std::string& path);
};

struct BitmapDiff {
    bool sameSize = false;
    int differingPixels = 0;  // pixels where some channel differs by more than the tolerance
    int maxChannelDelta = 0;
    double meanAbsDelta = 0;  // over every channel of every pixel
    Bitmap image;             // the difference picture: red where pixels differ, the expected image dimmed elsewhere
};

// Compares two pictures channel by channel; pixels whose channels all lie within tolerance count as equal.
BitmapDiff CompareBitmaps(const Bitmap& expected, const Bitmap& actual, int tolerance);

}  // namespace tf
