#pragma once
// Tool windows for tests: a window that records what the bus sends it and
// keeps one key of its own, and makers of it registered for a set of slots
// while a test runs.

#include <QSize>
#include <initializer_list>
#include <vector>

#include "shell/tool_window.h"
#include "shell/window_slots.h"

class MainView;

namespace shell_test {

struct SeenMessage {
  platform::Message message;
  platform::WParam w;
  platform::LParam l;
};

class RecordingToolWindow : public ToolWindow {
 public:
  // Made with a client area of 160 x 90 and one control at (5, 5) of
  // 200 x 120, which decides its size from controls.
  explicit RecordingToolWindow(const ToolWindowContext& context);

  void ReadKeys(Cinirw& ini, const char* section) override;
  void WriteKeys(Cinirw& ini, const char* section) const override;
  // The control's right edge + 10 wide, its bottom + 20 high.
  QSize SizeFromControls() const override;
  void AfterShown() override { ++shown_count; }

  std::vector<SeenMessage> seen;  // the bus's messages (0x5000 and up)
  int font_size = 0;              // the key "m_edit_fontsize", default 24
  int shown_count = 0;
  QWidget* control = nullptr;

 protected:
  platform::LResult OnMessage(platform::Message m, platform::WParam w, platform::LParam l) override;
};

// The open window of a slot as a recording window, or null.
RecordingToolWindow* recording_window(MainView& view, int slot);

// Registers makers of recording windows for the slots, and removes every
// maker when it goes.
class ToolWindowMakers {
 public:
  explicit ToolWindowMakers(std::initializer_list<int> slot_list);
  ~ToolWindowMakers();
  ToolWindowMakers(const ToolWindowMakers&) = delete;
  ToolWindowMakers& operator=(const ToolWindowMakers&) = delete;
  // The slot's maker fails from now on.
  void fail(int slot);
};

}  // namespace shell_test
