/*
 * Finds the program window under the release point and sends it the dropped file's path as a
 * message. The search climbs from the widget under the cursor to its parents and stops at the
 * first 3D host or tool window. The result tells whether a message was sent, not what the receiver
 * made of it.
 */
#include "shell/goods/item_drop.h"

#include <utility>

#include <QApplication>
#include <QMouseEvent>
#include <QVariant>
#include <QWidget>

#include "platform/qt/window_host.h"
#include "shell/tool_window.h"
#include "xview/core/xview.h"

namespace {

// A widget that does not carry the property is no tool window and gives none.
platform::WindowHandle tool_window_of(const QWidget* w) {
  const QVariant handle = w->property(kToolWindowProperty);
  return handle.isValid() ? static_cast<platform::WindowHandle>(handle.toULongLong()) : platform::WindowHandle::none;
}

// The first window of this program that the widget lies in, and whether it
// is a 3D window.
std::pair<platform::WindowHandle, bool> program_window_under(const QPoint& global) {
  // The innermost window wins: a preview inside a tool window is found as a 3D window before its
  // tool window is reached, and is then refused below.
  for (QWidget* w = QApplication::widgetAt(global); w != nullptr; w = w->parentWidget()) {
    if (auto* host = dynamic_cast<platform::qt::WindowHost*>(w)) return {host->window(), true};
    if (const platform::WindowHandle tool = tool_window_of(w); tool != platform::WindowHandle::none) return {tool, false};
  }
  return {platform::WindowHandle::none, false};
}

}  // namespace

bool DropModelFileAt(const QMouseEvent& release, const std::string& path, platform::WindowHandle main_3d) {
  if (path.empty()) return false;
  const QPoint global = release.globalPosition().toPoint();
  const auto [target, is_3d] = program_window_under(global);
  if (target == platform::WindowHandle::none || (is_3d && target != main_3d)) return false;
  // Must come before the message, since the receiver reads the keys while handling it.
  platform::qt::note_modifiers(release.modifiers());
  // The message carries a bare pointer into the caller's string, so the receiver must copy the
  // path if it wants to keep it. The point is in screen coordinates.
  platform::send_message(target, JCOM_DROP_ITEM, reinterpret_cast<platform::WParam>(path.c_str()),
                         platform::pack_point(global.x(), global.y()));
  return true;
}
