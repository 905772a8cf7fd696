#pragma once
// The running application's connection to the X server, or null on another
// platform (offscreen).
#include <xcb/xcb.h>

#include <QGuiApplication>

namespace platform::qt {

inline xcb_connection_t* x11_connection() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (app == nullptr) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace platform::qt
