// A frame the view makes is on the screen as soon as it is made: once the
// events its making posted are delivered, with no timer run, the widget
// showing the view has painted it.
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dib.h"
#include "platform/gl/device_context.h"
#include "platform/prompts.h"
#include "platform/qt/window_host.h"
#include "platform/text_codec.h"
#include "shell/goods/preview_pane.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/paint_events.h"
#include "xview/core/xview.h"

namespace {

using shell_test::reddish;
using shell_test::share;
using shell_test::ShellTest;

using test_support::deliver_posted_events;
using test_support::Paints;

// The target's last frame as the widget would show it.
QImage last_frame(const platform::gl::WindowTarget& target) {
  const std::vector<std::uint8_t>& dib = target.last_frame();
  platform::DibHeader h;
  if (!platform::read_dib_header(dib, h) || h.width <= 0 || h.height <= 0) return {};
  QImage image(h.width, h.height, QImage::Format_BGR888);
  const std::size_t stride = platform::dib_stride(h.width, 24);
  for (int y = 0; y < h.height; ++y)
    std::memcpy(image.scanLine(y), dib.data() + h.size + stride * static_cast<std::size_t>(h.height - 1 - y),
                static_cast<std::size_t>(h.width) * 3);
  return image.convertToFormat(QImage::Format_RGB32);
}

// The view shows the model, then the camera moves and the view redraws.
// What the widget shows afterwards, with no further event than those the
// redraw posted, must be the new frame.
void expect_shown_at_once(XView& view, platform::qt::WindowHost& host) {
  QApplication::processEvents();
  const QImage before = host.picture();
  ASSERT_FALSE(before.isNull());
  Paints paints(host);
  view.SetCamera({0, -30000, 30000}, {0, 0, 0}, 0, 0);
  view.Redraw(0);
  deliver_posted_events();
  const QImage made = last_frame(*view.main_dc);
  ASSERT_NE(made, before) << "the camera's move changes the picture";
  EXPECT_EQ(host.picture(), made);
  EXPECT_GT(paints.count, 0);
}

TEST_F(ShellTest, TheMainViewShowsEveryFrameAsItIsMade) {
  ASSERT_EQ(start({sample("block.fig")}), 1);
  expect_shown_at_once(xview(), *view().host());
}

TEST_F(ShellTest, APreviewShowsEveryFrameAsItIsMade) {
  ASSERT_EQ(start(), 1);
  PreviewPane pane({5, 5, 5, 5});
  pane.resize(160, 120);
  pane.show();
  pane.ShowFile(sample("block.fig"), 8000);
  expect_shown_at_once(pane.view(), pane.host());
}

TEST_F(ShellTest, WithoutANewFrameTheViewKeepsWhatItShows) {
  ASSERT_EQ(start({sample("block.fig")}), 1);
  const QImage shown = picture();
  view().host()->draw_on_top([](QPainter& p) { p.fillRect(0, 0, 4, 4, Qt::green); });
  xview().SetCamera({0, -30000, 30000}, {0, 0, 0}, 0, 0);
  deliver_posted_events();
  const QImage kept = view().host()->picture();
  EXPECT_EQ(kept.pixel(1, 1), qRgb(0, 255, 0));
  EXPECT_EQ(kept.pixel(shown.width() / 2, shown.height() / 2), shown.pixel(shown.width() / 2, shown.height() / 2));
}

// Every box is answered with Cancel, after a look at the screen while it
// is up; the test's own prompter is back when this goes.
class LookingPrompter : public platform::Prompter {
 public:
  LookingPrompter(platform::Prompter& kept, std::function<void()> look) : kept_(kept), look_(std::move(look)) {
    platform::set_prompter(this);
  }
  ~LookingPrompter() override { platform::set_prompter(&kept_); }
  LookingPrompter(const LookingPrompter&) = delete;
  LookingPrompter& operator=(const LookingPrompter&) = delete;
  int message_box(std::string_view, std::string_view caption, unsigned) override {
    captions.emplace_back(caption);
    look_();
    return platform::kIdCancel;
  }
  std::vector<std::string> captions;

 private:
  platform::Prompter& kept_;
  std::function<void()> look_;
};

// The quit question of a changed model comes up over the view: behind it
// the view keeps the model's last frame, and still shows it after Cancel.
TEST_F(ShellTest, TheViewBehindTheQuitQuestionShowsItsLastFrame) {
  ASSERT_EQ(start({sample("block.fig")}), 1);
  xview().MarkModified(xview().GetTrunk(1));
  // The frame's pixels where the view stands, as the window system would
  // have them painted.
  const auto shown = [&] {
    QApplication::processEvents();
    const QWidget& host = *view().host();
    return frame().grab(QRect(host.mapTo(&frame(), QPoint(0, 0)), host.size())).toImage();
  };
  const QImage before = shown();
  ASSERT_GT(share(before, reddish), 0.05) << "the model is shown";
  QImage during;
  {
    LookingPrompter looking(prompts, [&] { during = shown(); });
    EXPECT_FALSE(frame().close()) << "Cancel keeps the program open";
    ASSERT_EQ(looking.captions, std::vector<std::string>{platform::utf8_to_cp932("終了")});
  }
  EXPECT_TRUE(during == before) << "behind the question the view shows "
                                << share(during, reddish) << " of the model's red, " << share(before, reddish)
                                << " before it";
  EXPECT_TRUE(shown() == before);
}

// Every application-wide timer event while this lives.
class TimerEvents : public QObject {
 public:
  TimerEvents() { QCoreApplication::instance()->installEventFilter(this); }
  ~TimerEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
  TimerEvents(const TimerEvents&) = delete;
  TimerEvents& operator=(const TimerEvents&) = delete;
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Timer) ++count;
    return false;
  }
};

// Frames go up as they are made, so nothing looks for them on a timer: a
// program showing a model and left alone wakes for a timer only to
// refresh the command states, a few times a second.
TEST_F(ShellTest, AnIdleProgramRunsFewTimersASecond) {
  ASSERT_EQ(start({sample("block.fig")}), 1);
  QApplication::processEvents();
  TimerEvents timers;
  QEventLoop idle;
  // Itself one timer event.
  QTimer::singleShot(1000, &idle, &QEventLoop::quit);
  idle.exec();
  EXPECT_LE(timers.count, 10);
}

}  // namespace
