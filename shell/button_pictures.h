#pragma once
// The pictures of the toolbar buttons (16 x 15 pixels), our own, kept in
// the program's resources by command id.

#include <QIcon>

// An empty icon for a command without a picture.
QIcon button_picture(int id);
