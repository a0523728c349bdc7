// FrameworkVersion: the version of the application framework.
#pragma once

namespace MorvalenFramework {

struct FrameworkVersion {
    static constexpr const char* VERSION = "3.1";
};

}  // namespace MorvalenFramework
