#pragma once
// Keeps the input state (platform/input_state.h) to what the keyboard held
// at the last input event of any window of the program: a menu, a dialog
// or a tool window sees presses and releases the 3D window never gets (the
// release of Alt after a menu opened by its mnemonic goes to the menu).
// While another application is active the program sees no keys at all, so
// leaving the program lets every key go. UI thread only.

#include <Qt>

class QDropEvent;

namespace platform::qt {

// Starts the tracking for the running application; further calls do
// nothing.
void track_key_state();

// Shift, Ctrl and Alt as held when the drop was made. The window system is
// asked for them when the drop is handled, which may be long after the
// drop: a Ctrl pressed since (that of a Ctrl+S typed at once) would count.
// Dropped from another program on X, they are the keyboard's state as of
// the drop message, which changes of that state reach in order.
Qt::KeyboardModifiers drop_modifiers(const QDropEvent& e);

}  // namespace platform::qt
