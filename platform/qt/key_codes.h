#pragma once
// Qt key numbers as the virtual-key codes that key messages carry.

#include <cstdint>

namespace platform::qt {

// 0 for a key without a virtual-key code. Keys of the numeric keypad have
// codes of their own (keypad + 107, - 109, * 106, / 111, digits 96-105).
std::uint32_t virtual_key(int qt_key, bool keypad = false);

}  // namespace platform::qt
