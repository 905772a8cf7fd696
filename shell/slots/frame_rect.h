#pragma once
// Screen frame rectangles of top-level widgets (the frame and the tool
// windows): what the slots save and apply, title bar and borders included.

#include <QMargins>
#include <QSize>

#include "common/ini/inirw.h"
#include "platform/window/window.h"

class QWidget;

// The title bar and borders the window system puts around the widget. A
// window just shown has not been told its own yet; it takes those of
// another window that has (the window manager decorates them alike).
QMargins frame_margins(const QWidget& widget);
IniRect frame_rect(const QWidget& widget);
QSize frame_size(const QWidget& widget);
// The frame size of a client size of the widget.
QSize frame_size_of(const QWidget& widget, const QSize& client);
// The smallest frame the widget's parts fit in, borders included.
QSize least_frame_size(const QWidget& widget);
// Moves and sizes the widget so that its frame covers the rectangle.
void set_frame_rect(QWidget& widget, const IniRect& rect);
// Shows the window and lets the window system map it and tell its
// borders: events other than the user's are processed until the window
// is exposed, for at most a second.
void show_mapped(QWidget& widget);
// Moves the frame's top-left corner there, keeping its size.
void move_frame(QWidget& widget, int left, int top);
IniRect ini_rect(const platform::WindowRect& r);
// A rectangle read from a file, each side held within a million pixels of
// the origin, so sizes and moves computed from it stay in range.
IniRect bounded_rect(const IniRect& rect);
// The rectangle moved, keeping its size where it fits, so that it lies
// inside the area; a side longer than the area's is cut to it. An empty
// area leaves it as it is.
IniRect kept_inside(const IniRect& rect, const IniRect& area);
// The frame's rectangle restored on the work area: the whole area when its
// top-left corner lies off it (a screen that has gone); else moved, then
// cut, to lie inside it, so that its title bar and close box are in reach.
// An empty area leaves it as it is.
IniRect frame_on_work_area(const IniRect& rect, const IniRect& area);
