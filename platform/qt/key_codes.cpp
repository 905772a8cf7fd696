/*
 * Translates a key in stages: keypad codes first when asked for, then the ranges that can be
 * computed, then a table searched from the front.
 */
#include "platform/qt/key_codes.h"

#include <Qt>

#include <array>
#include <utility>

namespace platform::qt {

namespace {
// Return and Enter share 0x0D, so a code cannot always be turned back into one Qt key.
constexpr std::array<std::pair<int, std::uint32_t>, 27> kNamedKeys{{
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},      {Qt::Key_Return, 0x0D},   {Qt::Key_Enter, 0x0D},
    {Qt::Key_Shift, 0x10},     {Qt::Key_Control, 0x11},  {Qt::Key_Alt, 0x12},      {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},  {Qt::Key_Escape, 0x1B},   {Qt::Key_Space, 0x20},    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},      {Qt::Key_Home, 0x24},     {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},        {Qt::Key_Right, 0x27},    {Qt::Key_Down, 0x28},     {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},    {Qt::Key_Delete, 0x2E},   {Qt::Key_Plus, 0xBB},     {Qt::Key_Comma, 0xBC},
    {Qt::Key_Minus, 0xBD},     {Qt::Key_Period, 0xBE},   {Qt::Key_Slash, 0xBF},
}};
// Plus, minus, period and slash are also in kNamedKeys with other codes, so this table has to be
// searched first for keypad keys.
constexpr std::array<std::pair<int, std::uint32_t>, 5> kKeypadKeys{{
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B}, {Qt::Key_Minus, 0x6D}, {Qt::Key_Period, 0x6E}, {Qt::Key_Slash, 0x6F},
}};
}  // namespace

std::uint32_t virtual_key(int qt_key, bool keypad) {
  // A keypad key not matched here goes on to the general rules: keypad Enter still gives 0x0D, and
  // Home 0x24.
  if (keypad) {
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return 0x60 + static_cast<std::uint32_t>(qt_key - Qt::Key_0);
    for (const auto& [key, code] : kKeypadKeys)
      if (key == qt_key) return code;
  }
  if ((qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) || (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z))
    return static_cast<std::uint32_t>(qt_key);  // the same codes as ASCII
  // F1 to F24 run without gaps on both sides: F5 is 0x70 + 4 = 0x74.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return 0x70 + static_cast<std::uint32_t>(qt_key - Qt::Key_F1);
  for (const auto& [key, code] : kNamedKeys)
    if (key == qt_key) return code;
  // Key_Asterisk without the keypad flag ends here, as only kKeypadKeys lists it.
  return 0;
}

}  // namespace platform::qt
