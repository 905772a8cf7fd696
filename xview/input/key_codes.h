#pragma once
// The virtual-key codes the view's keyboard handling tests for.

inline constexpr int kVkPageUp = 0x21;
inline constexpr int kVkPageDown = 0x22;
inline constexpr int kVkHome = 0x24;
inline constexpr int kVkLeft = 0x25;
inline constexpr int kVkUp = 0x26;
inline constexpr int kVkRight = 0x27;
inline constexpr int kVkDown = 0x28;
inline constexpr int kVkDelete = 0x2E;
inline constexpr int kVkAdd = 0x6B;       // numpad +
inline constexpr int kVkSubtract = 0x6D;  // numpad -
inline constexpr int kVkF5 = 0x74;
