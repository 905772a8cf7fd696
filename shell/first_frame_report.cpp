#include "shell/first_frame_report.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "lib3d/gl/gl_modelar.h"
#include "platform/gl/device_context.h"
#include "platform/qt/window_host.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xtrunk.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "xview/core/xview.h"

namespace {

constexpr const char* kVariable = "KOBU_BENCH_FIRST_FRAME";

long covered_pixels(const QImage& picture, XView& view) {
  if (picture.isNull() || !view.bridge || view.bridge->Modelar() == nullptr) return 0;
  OfuColorValue background{};
  view.bridge->Modelar()->GetBkColor(background);
  const auto channel = [](float c) { return static_cast<int>(std::lround(c * 255)); };
  const int r = channel(background.r), g = channel(background.g), b = channel(background.b);
  long covered = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = picture.pixel(x, y);
      if (std::abs(qRed(p) - r) > 2 || std::abs(qGreen(p) - g) > 2 || std::abs(qBlue(p) - b) > 2) ++covered;
    }
  return covered;
}

// Items of every trunk but their head items and the root's own hidden box:
// a model's items may hang on the root.
long item_count(XView& view) {
  long items = 0;
  for (int t = 0; t < view.TrunkCount(); ++t)
    if (const XTrunk* trunk = view.GetTrunk(t)) items += trunk->item_count() - (trunk == view.root ? 2 : 1);
  return items;
}

// Waits for the first paint of the host that shows a frame, then reports
// once that paint has gone to the screen.
class FirstFrameWatch : public QObject {
 public:
  FirstFrameWatch(platform::qt::WindowHost& host, XView& view) : QObject(&host), host_(host), view_(view) {
    host.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // The model opened before the event loop ran, and its frame went up as
    // it was made: the first paint after a frame shows the model.
    if (e->type() != QEvent::Paint || reported_ || !view_.main_dc || view_.main_dc->frame_count() == 0) return false;
    reported_ = true;
    QTimer::singleShot(0, this, [this] { Report(); });
    return false;
  }

 private:
  void Report() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const QImage& picture = host_.picture();
    std::printf("first-frame %lld.%06ld items %ld covered %ld size %dx%d\n", static_cast<long long>(now.tv_sec),
                now.tv_nsec / 1000, item_count(view_), covered_pixels(picture, view_), picture.width(),
                picture.height());
    std::fflush(stdout);
    QApplication::exit(0);
  }

  platform::qt::WindowHost& host_;
  XView& view_;
  bool reported_ = false;
};

}  // namespace

void report_first_frame_when_asked(MainFrame& frame) {
  if (qEnvironmentVariableIsEmpty(kVariable) || frame.view() == nullptr || frame.view()->xview() == nullptr) return;
  XView& view = *frame.view()->xview();
  if (platform::qt::WindowHost* host = platform::qt::WindowHost::of(view.main_window)) new FirstFrameWatch(*host, view);
}
