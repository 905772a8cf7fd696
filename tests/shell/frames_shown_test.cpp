// A frame the view makes is on the screen as soon as it is made: once the
// events its making posted are delivered, with no timer run, the widget
// showing the view has painted it.
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/dib.h"
#include "platform/gl/device_context.h"
#include "platform/qt/window_host.h"
#include "shell/goods/preview_pane.h"
#include "shell/main_view.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/paint_events.h"
#include "xview/core/xview.h"

namespace {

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

}  // namespace
