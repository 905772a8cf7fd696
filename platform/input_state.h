#pragma once
// The state of the modifier and Escape keys at the moment a handler asks,
// as the program reads it instead of the state carried by a message. The
// program's event filter records presses and releases; tests set it
// directly. Key numbers are the virtual-key codes stored texts use.

namespace platform {

enum VirtualKey : int {
  kVkShift = 0x10,
  kVkControl = 0x11,
  kVkMenu = 0x12,  // Alt
  kVkEscape = 0x1B,
};

// True while the key is held; any code from 0 to 255, false outside.
bool key_down(int virtual_key);
void set_key_down(int virtual_key, bool down);
// Releases every key (for instance when the program loses the focus).
void release_all_keys();

}  // namespace platform
