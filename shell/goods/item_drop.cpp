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
  platform::send_message(target, JCOM_DROP_ITEM, reinterpret_cast<platform::WParam>(path.c_str()),
                         platform::pack_point(global.x(), global.y()));
  return true;
}
