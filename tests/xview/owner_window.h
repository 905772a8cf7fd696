#pragma once
// An owner window for views under test: it records every message it
// receives, with texts carried in lParam copied for the codes that carry
// them.

#include <string>
#include <vector>

#include "platform/window/window.h"

namespace xview_test {

struct Received {
  platform::Message message;
  platform::WParam w;
  platform::LParam l;
  std::string text;  // for the status text and the refresh request
};

class OwnerWindow {
 public:
  OwnerWindow(int width = 800, int height = 600);
  ~OwnerWindow();
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;

  platform::WindowHandle handle() const { return handle_; }
  std::vector<Received> received;
  // The messages received with this number.
  std::vector<Received> with(platform::Message message) const;

 private:
  platform::WindowHandle handle_ = platform::WindowHandle::none;
};

}  // namespace xview_test
