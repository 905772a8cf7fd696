/*
 * Asks the X server for its bitmap of held keys and passes the state of Shift, Ctrl, Alt and Esc
 * to set_key_down. The bitmap is indexed by key code, so the wanted keysyms are first translated
 * through the server's keyboard mapping; that table is kept in statics and looked up again when
 * the connection changes. The installed poll ignores the returned flag, so when no connection or
 * reply is had the recorded state stays as it was.
 */
#include "platform/qt/window_key_poll.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/input_state.h"
#include "platform/key_poll.h"
#include "platform/qt/x11_connection.h"

namespace platform::qt {
namespace {

struct KeyName {
  int virtual_key;
  std::uint32_t keysym;
};

constexpr KeyName kPolledKeys[] = {
    {kVkShift, 0xFFE1},   {kVkShift, 0xFFE2},    // Shift_L, Shift_R
    {kVkControl, 0xFFE3}, {kVkControl, 0xFFE4},  // Control_L, Control_R
    {kVkMenu, 0xFFE9},    {kVkMenu, 0xFFEA},     // Alt_L, Alt_R
    {kVkEscape, 0xFF1B},
};

// An xcb reply is allocated with malloc and belongs to the caller, so it must go through free, not
// delete.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

struct KeyCode {
  int virtual_key;
  xcb_keycode_t code;
};

// The key codes that carry the polled keys on the server's keyboard.
std::vector<KeyCode> key_codes(xcb_connection_t* connection) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const int first = setup->min_keycode;
  const int count = setup->max_keycode - first + 1;
  Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
      connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr));
  std::vector<KeyCode> codes;
  if (!mapping) return codes;
  const int per_code = mapping->keysyms_per_keycode;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
  const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
  // The table is flat, per_code keysyms for each key code. With first = 8 and per_code = 7, entry
  // 205 belongs to code 8 + 205 / 7 = 37. The per_code test keeps the division from zero.
  for (int i = 0; per_code > 0 && i < length; ++i)
    for (const KeyName& key : kPolledKeys)
      if (syms[i] == key.keysym) codes.push_back({key.virtual_key, static_cast<xcb_keycode_t>(first + i / per_code)});
  return codes;
}

}  // namespace

bool poll_window_keys() {
  xcb_connection_t* connection = x11_connection();
  if (connection == nullptr) return false;
  static xcb_connection_t* mapped = nullptr;
  static std::vector<KeyCode> codes;
  if (mapped != connection) {
    codes = key_codes(connection);
    mapped = connection;
  }
  Reply<xcb_query_keymap_reply_t> keymap(xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
  if (!keymap) return false;
  // Gathered per virtual key before anything is recorded, so that a released right Shift does not
  // cancel a held left one.
  bool held[256] = {};
  // One bit per key code: code 37 is bit 5 of byte 4.
  for (const KeyCode& key : codes)
    if ((keymap->keys[key.code / 8] >> (key.code % 8)) & 1) held[key.virtual_key] = true;
  for (int key : {kVkShift, kVkControl, kVkMenu, kVkEscape}) set_key_down(key, held[key]);
  return true;
}

void install_window_key_poll() {
  set_key_poll([] { poll_window_keys(); });
}

}  // namespace platform::qt
