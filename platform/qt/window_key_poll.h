#pragma once
// The key poll of the program: asks the window system which of the keys the
// program reads (Shift, Ctrl, Alt, Esc) are held right now and records
// them in the input state. It sends one request and waits for its reply;
// no event is read or dispatched, so nothing is re-entered. On a platform
// that cannot be asked (offscreen) the recorded state stands.

namespace platform::qt {

// Installs the poll (platform/key_poll.h) for the running application.
void install_window_key_poll();
// One poll now; false when the window system cannot be asked.
bool poll_window_keys();

}  // namespace platform::qt
