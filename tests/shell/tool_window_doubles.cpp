/*
 * Puts recording windows in the place of real tool windows. A maker registered for a slot builds
 * the window, the window keeps what it is sent for the test to read, and recording_window finds it
 * again through the view's slot table. The registrations outlive the object that made them, so its
 * destructor has to clear them.
 */
#include "tests/shell/tool_window_doubles.h"

#include <QDialog>

#include "common/ini/inirw.h"
#include "shell/main_view.h"
#include "shell/slots/tool_window_factories.h"

namespace shell_test {

RecordingToolWindow::RecordingToolWindow(const ToolWindowContext& context) : ToolWindow(context) {
  dialog().resize(160, 90);
  control = new QWidget(&dialog());
  control->setGeometry(5, 5, 200, 120);
}

void RecordingToolWindow::ReadKeys(Cinirw& ini, const char* section) {
  ini.GetInt("m_edit_fontsize", &font_size, section, 24);
}

void RecordingToolWindow::WriteKeys(Cinirw& ini, const char* section) const {
  ini.SetDouble("m_edit_fontsize", font_size, section);
}

QSize RecordingToolWindow::SizeFromControls() const {
  // The control at (5, 5) of 200 x 120 gives 215 x 145, which differs from the dialog's first 160
  // x 90, so a test can tell which size was used.
  const QRect c = control->geometry();
  return {c.x() + c.width() + 10, c.y() + c.height() + 20};
}

platform::LResult RecordingToolWindow::OnMessage(platform::Message m, platform::WParam w, platform::LParam l) {
  if (m >= 0x5000) seen.push_back({m, w, l});
  return 0;
}

RecordingToolWindow* recording_window(MainView& view, int slot) {
  // The cast gives null both for an empty slot and for a window of another type.
  return dynamic_cast<RecordingToolWindow*>(view.tool_windows()[slot].window.get());
}

ToolWindowMakers::ToolWindowMakers(std::initializer_list<int> slot_list) {
  for (const int slot : slot_list)
    register_tool_window(slot, [](const ToolWindowContext& c) { return std::make_unique<RecordingToolWindow>(c); });
}

ToolWindowMakers::~ToolWindowMakers() {
  // Clears slots 1 to kSlotCount - 1, not just the listed ones, so makers set by fail() go too.
  for (int slot = 1; slot < kSlotCount; ++slot) register_tool_window(slot, {});
}

void ToolWindowMakers::fail(int slot) {
  register_tool_window(slot, [](const ToolWindowContext&) { return std::unique_ptr<ToolWindow>(); });
}

}  // namespace shell_test
