/*
 * Compares a rendered bitmap with a stored PNG and turns the outcome into a gtest assertion.
 * GoldenDir picks the folder, and MatchesGolden then goes one of two ways. In update mode it
 * overwrites the stored picture and succeeds without comparing; otherwise it fails when the sizes
 * differ or when too large a share of the pixels is beyond the tolerance.
 */
#include <gtest/gtest.h>

#include "tests/render_support/GoldenImage.h"

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>

namespace tf::test {

std::string GoldenDir() {
    if (const char* src = std::getenv("TF_SOURCE_DIR")) return std::string(src) + "/tests/golden";
    // Run by hand from the build folder: this file's folder is tests/render_support.
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "golden").string();
}

::testing::AssertionResult MatchesGolden(const std::string& name, const Bitmap& actual, int channelTolerance,
                                         double maxDifferingFraction) {
    const std::string dir = GoldenDir();
    const std::string golden = dir + "/" + name + ".png";
    const char* update = std::getenv("TF_UPDATE_GOLDEN");
    // Only the exact value "1" turns on rewriting; with anything else the pictures are compared.
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(dir);
        if (!actual.WritePng(golden)) return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess() << "updated " << golden;
    }
    auto expected = Bitmap::ReadPng(golden);
    if (!expected)
        return ::testing::AssertionFailure() << "no golden picture " << golden << " (run with TF_UPDATE_GOLDEN=1 to make it)";
    BitmapDiff d = CompareBitmaps(*expected, actual, channelTolerance);
    // A different size counts as a full mismatch. At 540 x 960 there are 518400 pixels, so with
    // the default limit of 0.003 up to 1555 may differ and 1556 fail.
    const double fraction = d.sameSize ? double(d.differingPixels) / (double(actual.width) * actual.height) : 1.0;
    if (d.sameSize && fraction <= maxDifferingFraction) return ::testing::AssertionSuccess();
    const std::string actualPath = dir + "/" + name + ".actual.png";
    const std::string diffPath = dir + "/" + name + ".diff.png";
    actual.WritePng(actualPath);
    // Pictures of different sizes have no pixel-by-pixel difference to save.
    if (d.sameSize) d.image.WritePng(diffPath);
    return ::testing::AssertionFailure()
           << fmt::format("{} differs from {}: {} x {} vs {} x {}, {} pixels ({:.2f}%) beyond {} per channel, worst {}, "
                          "mean {:.2f}; wrote {} and {}",
                          name, golden, actual.width, actual.height, expected->width, expected->height,
                          d.differingPixels, fraction * 100, channelTolerance, d.maxChannelDelta, d.meanAbsDelta,
                          actualPath, diffPath);
}

}  // namespace tf::test
