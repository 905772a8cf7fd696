#include "shell/goods/item_drop.h"

#include <QApplication>
#include <QWidget>

#include "platform/qt/window_host.h"
#include "xview/core/xview.h"

platform::WindowHandle WindowUnder(const QPoint& global) {
  for (QWidget* w = QApplication::widgetAt(global); w != nullptr; w = w->parentWidget())
    if (auto* host = dynamic_cast<platform::qt::WindowHost*>(w)) return host->window();
  return platform::WindowHandle::none;
}

bool DropModelFileAt(const QPoint& global, const std::string& path, platform::WindowHandle target) {
  if (path.empty() || target == platform::WindowHandle::none) return false;
  if (WindowUnder(global) != target) return false;
  // The receiver reads "x,y,file" with the point in screen coordinates.
  const std::string text = std::to_string(global.x()) + "," + std::to_string(global.y()) + "," + path;
  platform::send_message(target, JCOM_DROP_ITEM, 0, reinterpret_cast<platform::LParam>(text.c_str()));
  return true;
}
