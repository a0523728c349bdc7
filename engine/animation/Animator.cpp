#include "engine/animation/Animator.h"

#include <array>
#include <cstdint>

namespace tf {
namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr auto kCrcTable = MakeCrcTable();

}  // namespace

int Animator::StringToHash(std::string_view name) {
    if (name.empty()) return 0;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name) crc = kCrcTable[(crc ^ ch) & 0xFFu] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

}  // namespace tf
