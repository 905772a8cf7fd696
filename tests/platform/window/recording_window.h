#pragma once
// A window for tests that records every message it receives and can be
// given a handler for one message.

#include <functional>
#include <optional>
#include <vector>

#include "platform/window/window.h"

namespace test_support {

struct Received {
  platform::WindowHandle window;
  platform::Message message;
  platform::WParam w;
  platform::LParam l;
  bool operator==(const Received&) const = default;
};

class RecordingWindow {
 public:
  explicit RecordingWindow(platform::WindowDesc desc = {}) {
    desc.proc = [this](platform::WindowHandle h, platform::Message m, platform::WParam w, platform::LParam l) {
      received.push_back({h, m, w, l});
      if (on_message) {
        if (auto answer = on_message(h, m, w, l)) return *answer;
      }
      return platform::default_window_proc(h, m, w, l);
    };
    handle = platform::create_window(std::move(desc));
  }
  ~RecordingWindow() { platform::destroy_window(handle); }
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  // Messages other than creation, in arrival order.
  std::vector<platform::Message> messages() const {
    std::vector<platform::Message> out;
    for (const auto& r : received)
      if (r.message != platform::wm::create) out.push_back(r.message);
    return out;
  }

  platform::WindowHandle handle = platform::WindowHandle::none;
  std::vector<Received> received;
  // Answers a message when it returns a value; otherwise the default
  // procedure does.
  std::function<std::optional<platform::LResult>(platform::WindowHandle, platform::Message, platform::WParam,
                                                 platform::LParam)>
      on_message;
};

}  // namespace test_support
