#pragma once
// Qt key numbers as the virtual-key codes that key messages carry.

#include <cstdint>

namespace platform::qt {

// 0 for a key without a virtual-key code.
std::uint32_t virtual_key(int qt_key);

}  // namespace platform::qt
