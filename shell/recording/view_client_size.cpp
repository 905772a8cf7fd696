/*
 * Works out a new frame rectangle from the present sizes of frame and view.
 */
#include "shell/recording/view_client_size.h"

#include <QWidget>

#include "shell/slots/frame_rect.h"

void set_view_client_size(QWidget& frame, const QWidget& view, int width, int height) {
  const IniRect now = frame_rect(frame);
  const int frame_width = now.right - now.left, frame_height = now.bottom - now.top;
  // A frame 1000 wide around a view 800 wide needs 840 for a wanted width of 640.
  const int new_width = width + frame_width - view.width();
  const int new_height = height + frame_height - view.height();
  set_frame_rect(frame, {now.left, now.top, now.left + new_width, now.top + new_height});
  frame.update();
}
