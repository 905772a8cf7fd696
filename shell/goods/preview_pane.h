#pragma once
// A small 3D preview with an XView of its own, shown inside a tool window.
// The XView's notifications to its owner are ignored.

#include <QWidget>

#include <memory>
#include <string>

#include "platform/window/window.h"

class XView;

namespace platform::qt {
class WindowHost;
}

struct PreviewMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class PreviewPane : public QWidget {
 public:
  PreviewPane(PreviewMargins margins, QWidget* parent = nullptr);
  ~PreviewPane() override;

  XView& view() const { return *xview_; }
  platform::qt::WindowHost& host() const { return *host_; }

  // Makes the file the preview's model (the empty model when it cannot be
  // read) and looks at it from the eye's direction toward the origin,
  // fitted at once. The eye lies on the diagonal (d, -d, d).
  void ShowFile(const std::string& path, double eye_distance);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  platform::WindowHandle owner_ = platform::WindowHandle::none;
  std::unique_ptr<XView> xview_;
  std::unique_ptr<platform::qt::WindowHost> host_;
};
