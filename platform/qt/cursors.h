#pragma once
// The program's cursor shapes on screen: Qt's own shapes for the common
// ones, our images (resources/cursors/) for the tool actions.

#include <QCursor>

#include "platform/session/cursors.h"

namespace platform::qt {

QCursor cursor_for(CursorShape shape);

// Shows every shape set through platform::set_cursor over the whole
// application (the arrow gives the widgets their own cursors back).
void install_cursor_backend();

}  // namespace platform::qt
