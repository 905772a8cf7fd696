/*
 * Creates a visible window whose procedure appends every message to a list and answers 0, so that
 * a test can pick out the messages of one number afterwards.
 */
#include "tests/xview/owner_window.h"

#include "xview/core/xview.h"

namespace xview_test {

OwnerWindow::OwnerWindow(int width, int height) {
  platform::WindowDesc desc;
  desc.rect = {0, 0, width, height};
  desc.visible = true;
  // The procedure holds this object's address, so the object must stay in place while the window
  // lives.
  desc.proc = [this](platform::WindowHandle, platform::Message m, platform::WParam w, platform::LParam l) {
    Received r{m, w, l, {}};
    if ((m == JCOM_NOTIFY || m == JCOM_STATUS_TEXT || m == JCOM_MODEL_PATH_CHANGED) && l != 0)
      r.text = reinterpret_cast<const char*>(l);
    // This message carries its text in wParam, not in lParam.
    if (m == JCOM_HIT_TEXT && w != 0) r.text = reinterpret_cast<const char*>(w);
    received.push_back(r);
    return platform::LResult{0};
  };
  handle_ = platform::create_window(desc);
}

OwnerWindow::~OwnerWindow() { platform::destroy_window(handle_); }

std::vector<Received> OwnerWindow::with(platform::Message message) const {
  std::vector<Received> out;
  for (const Received& r : received)
    if (r.message == message) out.push_back(r);
  return out;
}

}  // namespace xview_test
