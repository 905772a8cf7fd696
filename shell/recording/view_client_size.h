#pragma once
// Gives the view's client area a size by resizing the main frame around
// it: the frame grows or shrinks by the difference, its top-left corner
// stays.

class QWidget;

void set_view_client_size(QWidget& frame, const QWidget& view, int width, int height);
