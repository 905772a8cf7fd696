#include "platform/qt/comment_popup.h"

namespace platform::qt {

std::unique_ptr<WindowHost> make_comment_popup(WindowHandle window) {
  auto host = std::make_unique<WindowHost>(window);
  const bool shown = host->isVisible();
  host->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::WindowDoesNotAcceptFocus);
  host->setAttribute(Qt::WA_ShowWithoutActivating);
  host->setFocusPolicy(Qt::NoFocus);
  // Changing the flags hides the widget; the window's visibility holds.
  host->setVisible(shown);
  return host;
}

}  // namespace platform::qt
