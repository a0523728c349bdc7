// Golden-image checks: a rendered picture is compared with tests/golden/<name>.png within a tolerance.
// On a mismatch the picture and a difference image are written beside the golden one
// (<name>.actual.png, <name>.diff.png). TF_UPDATE_GOLDEN=1 rewrites the golden pictures instead.
#pragma once

#include "engine/render/Bitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace tf::test {

std::string GoldenDir();
// A gtest assertion result: success, or a message with the numbers and where the pictures were written.
::testing::AssertionResult MatchesGolden(const std::string& name, const Bitmap& actual, int channelTolerance = 12,
                                         double maxDifferingFraction = 0.003);

}  // namespace tf::test
