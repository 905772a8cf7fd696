#pragma once
// Window message numbers and parameter packing. Stored command tables and
// the messages exchanged with client programs carry these numbers, so the
// standard ones keep the values the program was conceived with.

#include <cstdint>

namespace platform {

using Message = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

namespace wm {
inline constexpr Message null = 0x0000;
inline constexpr Message create = 0x0001;
inline constexpr Message destroy = 0x0002;
inline constexpr Message move = 0x0003;
inline constexpr Message size = 0x0005;
inline constexpr Message set_focus = 0x0007;
inline constexpr Message kill_focus = 0x0008;
inline constexpr Message paint = 0x000F;
inline constexpr Message close = 0x0010;
inline constexpr Message quit = 0x0012;
inline constexpr Message erase_background = 0x0014;
inline constexpr Message show_window = 0x0018;
inline constexpr Message set_cursor = 0x0020;
inline constexpr Message key_down = 0x0100;
inline constexpr Message key_up = 0x0101;
inline constexpr Message character = 0x0102;
inline constexpr Message sys_key_down = 0x0104;
inline constexpr Message sys_key_up = 0x0105;
inline constexpr Message command = 0x0111;
inline constexpr Message timer = 0x0113;
inline constexpr Message mouse_move = 0x0200;
inline constexpr Message left_button_down = 0x0201;
inline constexpr Message left_button_up = 0x0202;
inline constexpr Message left_button_double_click = 0x0203;
inline constexpr Message right_button_down = 0x0204;
inline constexpr Message right_button_up = 0x0205;
inline constexpr Message right_button_double_click = 0x0206;
inline constexpr Message middle_button_down = 0x0207;
inline constexpr Message middle_button_up = 0x0208;
inline constexpr Message middle_button_double_click = 0x0209;
inline constexpr Message mouse_wheel = 0x020A;
inline constexpr Message drop_files = 0x0233;
// First number free for a program's own messages.
inline constexpr Message user = 0x0400;
}  // namespace wm

// Button and modifier state carried in wParam of mouse messages.
namespace mouse_keys {
inline constexpr WParam left_button = 0x0001;
inline constexpr WParam right_button = 0x0002;
inline constexpr WParam shift = 0x0004;
inline constexpr WParam control = 0x0008;
inline constexpr WParam middle_button = 0x0010;
}  // namespace mouse_keys

// One notch of the mouse wheel, as carried in the high word of wParam.
inline constexpr int wheel_delta = 120;

constexpr LParam make_lparam(std::uint16_t low, std::uint16_t high) {
  return static_cast<LParam>(static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16));
}
constexpr std::uint16_t low_word(std::uintptr_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
constexpr std::uint16_t high_word(std::uintptr_t v) { return static_cast<std::uint16_t>((v >> 16) & 0xFFFF); }

// A point packs x into the low and y into the high 16 bits; both are read
// back signed, so positions left of or above a window survive the trip.
constexpr LParam pack_point(int x, int y) {
  return make_lparam(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}
constexpr int point_x(std::intptr_t packed) {
  return static_cast<std::int16_t>(low_word(static_cast<std::uintptr_t>(packed)));
}
constexpr int point_y(std::intptr_t packed) {
  return static_cast<std::int16_t>(high_word(static_cast<std::uintptr_t>(packed)));
}

// The signed wheel step in wParam's high word.
constexpr int wheel_steps(WParam w) { return static_cast<std::int16_t>(high_word(w)); }

}  // namespace platform
