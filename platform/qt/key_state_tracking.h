#pragma once
// Keeps the input state (platform/input_state.h) to what the keyboard held
// at the last input event of any window of the program: a menu, a dialog
// or a tool window sees presses and releases the 3D window never gets (the
// release of Alt after a menu opened by its mnemonic goes to the menu).
// While another application is active the program sees no keys at all, so
// leaving the program lets every key go. UI thread only.

namespace platform::qt {

// Starts the tracking for the running application; further calls do
// nothing.
void track_key_state();

}  // namespace platform::qt
