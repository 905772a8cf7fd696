// The wait cursor around long work; calls do not nest.
#include "platform/session/cursors.h"
#include "xview/core/xview.h"

namespace {
platform::CursorShape g_kept = platform::CursorShape::arrow;
}

void XView::SetWaitCursor() { g_kept = platform::set_cursor(platform::CursorShape::wait); }

void XView::RestoreCursor() { platform::set_cursor(g_kept); }
