#pragma once
// Screen frame rectangles of top-level widgets (the frame and the tool
// windows): what the slots save and apply, title bar and borders included.

#include <QSize>

#include "common/ini/inirw.h"
#include "platform/window/window.h"

class QWidget;

IniRect frame_rect(const QWidget& widget);
QSize frame_size(const QWidget& widget);
// Moves and sizes the widget so that its frame covers the rectangle.
void set_frame_rect(QWidget& widget, const IniRect& rect);
// Moves the frame's top-left corner there, keeping its size.
void move_frame(QWidget& widget, int left, int top);
IniRect ini_rect(const platform::WindowRect& r);
// A rectangle read from a file, each side held within a million pixels of
// the origin, so sizes and moves computed from it stay in range.
IniRect bounded_rect(const IniRect& rect);
