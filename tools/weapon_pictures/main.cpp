// weapon_pictures — draws the eighteen weapon pictures that the tile puzzle cuts into tiles.
//
// Regenerate through the entry point (tools/README.md), which builds the tool and runs it as
// `weapon_pictures OUT/_Game/Art/Weapons`:
//     tools/weapon_pictures/regenerate [OUT]
// The PNGs it writes are
// committed; the game never runs this tool. Output is deterministic: the same source gives the
// same bytes.
//
// Files: Dagger1..3, Sword1..3, Axe1..3, Spear1..3, Hammer1..3, GreatSword1..3 (.png), 512 x 512,
// opaque RGBA. Variant 1 is plain steel, 2 is gilded, 3 is elemental (amethyst, fire, ice,
// emerald, lava, crystal).
//
// Usage: weapon_pictures [OUTPUT_DIR] [--size N] [--only NAME] [--grid DIR] [--sheet FILE]
//   --grid DIR  also writes NAME_grid.png with the 10 x 10 cut drawn on it, and prints how far
//               apart neighbouring tiles are (mean colour and mean pixel difference, 0..255),
//               so a background that makes neighbours look alike shows up as a small number.
//   --sheet FILE writes every picture drawn, at half size, into one overview image.
//
// Everything is vector drawing (see Painter.h); the weapons themselves are in Weapons.cpp.

#include "Painter.h"
#include "Weapons.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using pictures::Image;

bool WritePng(const Image& img, const std::filesystem::path& path) {
    return stbi_write_png(path.string().c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4) != 0;
}

struct NeighbourStats {
    double minMeanDistance = 1e9;   // closest pair of neighbouring tiles by mean colour
    double minPixelDifference = 1e9; // closest pair by mean absolute difference, pixel against pixel
    int closestX = 0, closestY = 0;  // the tile of the closest pair by pixel difference
    bool closestRight = true;        // its neighbour is to the right (else below)
};

// Compare every tile of an n x n cut with its right and lower neighbours.
NeighbourStats CompareNeighbours(const Image& img, int n) {
    int tw = img.width / n, th = img.height / n;
    auto at = [&](int x, int y, int c) { return double(img.rgba[(size_t(y) * img.width + x) * 4 + c]); };
    std::vector<std::array<double, 3>> means(size_t(n) * n);
    for (int ty = 0; ty < n; ++ty)
        for (int tx = 0; tx < n; ++tx) {
            std::array<double, 3> m{0, 0, 0};
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x)
                    for (int c = 0; c < 3; ++c) m[c] += at(tx * tw + x, ty * th + y, c);
            for (double& v : m) v /= double(tw * th);
            means[size_t(ty) * n + tx] = m;
        }
    NeighbourStats st;
    auto compare = [&](int ax, int ay, int bx, int by) {
        const auto& a = means[size_t(ay) * n + ax];
        const auto& b = means[size_t(by) * n + bx];
        double d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
        st.minMeanDistance = std::min(st.minMeanDistance, d);
        double diff = 0;
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x)
                for (int c = 0; c < 3; ++c)
                    diff += std::abs(at(ax * tw + x, ay * th + y, c) - at(bx * tw + x, by * th + y, c));
        diff /= double(tw * th * 3);
        if (diff < st.minPixelDifference) {
            st.minPixelDifference = diff;
            st.closestX = ax;
            st.closestY = ay;
            st.closestRight = bx != ax;
        }
    };
    for (int ty = 0; ty < n; ++ty)
        for (int tx = 0; tx < n; ++tx) {
            if (tx + 1 < n) compare(tx, ty, tx + 1, ty);
            if (ty + 1 < n) compare(tx, ty, tx, ty + 1);
        }
    return st;
}

Image WithGrid(Image img, int n) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            bool line = (x * n) % img.width < n || (y * n) % img.height < n;
            if (!line) continue;
            uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
            p[0] = p[1] = p[2] = 255;
        }
    return img;
}

// Half-size copies of the pictures side by side, six to a row: one image to review them all.
Image Sheet(const std::vector<Image>& images) {
    Image sheet;
    if (images.empty()) return sheet;
    int cell = images[0].width / 2, cols = std::min<int>(6, int(images.size()));
    int rows = (int(images.size()) + cols - 1) / cols;
    sheet.width = cell * cols;
    sheet.height = cell * rows;
    sheet.rgba.assign(size_t(sheet.width) * sheet.height * 4, 255);
    for (size_t i = 0; i < images.size(); ++i) {
        const Image& img = images[i];
        int ox = int(i % cols) * cell, oy = int(i / cols) * cell;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int k = 0; k < 4; ++k)
                        sum += img.rgba[(size_t(2 * y + k / 2) * img.width + size_t(2 * x + k % 2)) * 4 + c];
                    sheet.rgba[(size_t(oy + y) * sheet.width + size_t(ox + x)) * 4 + c] = uint8_t((sum + 2) / 4);
                }
    }
    return sheet;
}

int Usage() {
    std::fprintf(stderr, "usage: weapon_pictures [OUTPUT_DIR] [--size N] [--only NAME] [--grid DIR] [--sheet FILE]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path outDir = "_Game/Art/Weapons";
    std::filesystem::path gridDir, sheetPath;
    std::vector<Image> rendered;
    std::string only;
    int size = 512;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" && i + 1 < argc) size = std::atoi(argv[++i]);
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else if (a == "--grid" && i + 1 < argc) gridDir = argv[++i];
        else if (a == "--sheet" && i + 1 < argc) sheetPath = argv[++i];
        else if (!a.empty() && a[0] == '-') return Usage();
        else outDir = a;
    }
    if (size < 16 || size > 8192) {
        std::fprintf(stderr, "weapon_pictures: --size must be 16..8192\n");
        return 2;
    }

    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "weapon_pictures: cannot create %s: %s\n", outDir.string().c_str(), ec.message().c_str());
        return 1;
    }
    if (!gridDir.empty()) std::filesystem::create_directories(gridDir, ec);

    stbi_write_png_compression_level = 9;

    bool found = false;
    for (const auto& picture : pictures::AllPictures()) {
        if (!only.empty() && picture.name != only) continue;
        found = true;
        Image img = pictures::Render(picture, size);
        auto path = outDir / (picture.name + ".png");
        if (!WritePng(img, path)) {
            std::fprintf(stderr, "weapon_pictures: cannot write %s\n", path.string().c_str());
            return 1;
        }
        auto bytes = std::filesystem::file_size(path, ec);
        std::printf("%-14s %7ju bytes", (picture.name + ".png").c_str(), std::uintmax_t(ec ? 0 : bytes));
        if (!gridDir.empty()) {
            auto st = CompareNeighbours(img, 10);
            std::printf("   10x10 neighbours: mean colour >= %5.1f, pixel difference >= %5.1f (tile %d,%d and the one %s)",
                        st.minMeanDistance, st.minPixelDifference, st.closestX, st.closestY,
                        st.closestRight ? "right" : "below");
            WritePng(WithGrid(img, 10), gridDir / (picture.name + "_grid.png"));
        }
        std::printf("\n");
        if (!sheetPath.empty()) rendered.push_back(std::move(img));
    }
    if (!found) {
        std::fprintf(stderr, "weapon_pictures: no picture named %s\n", only.c_str());
        return 1;
    }
    if (!sheetPath.empty() && !WritePng(Sheet(rendered), sheetPath)) {
        std::fprintf(stderr, "weapon_pictures: cannot write %s\n", sheetPath.string().c_str());
        return 1;
    }
    return 0;
}
