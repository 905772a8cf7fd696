// The hover pop-up on screen: the view's picture in a window beside the
// mouse, inside the work area, see-through when dark, and never taking the
// focus from the main frame.
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <cstdint>

#include "platform/qt/window_host.h"
#include "platform/window/window.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"

namespace {

class Hover : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(start(), 1);
    frame().activateWindow();
    QApplication::processEvents();
    const platform::WindowRect main = platform::window_rect(xview().main_window);
    window_origin = view().mapToGlobal(QPoint(main.x, main.y));
  }
  // Shows the pop-up for a mouse at this screen point and lets it reach
  // the screen; what the pop-up window shows.
  QImage show_at(QPoint screen) {
    const QPoint local = screen - window_origin;
    const std::int64_t packed =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(local.y())) << 32) |
                                  static_cast<std::uint32_t>(local.x()));
    xview().ShowHoverPopup("Hover\r\ntext", packed, 3, 24, 8);
    QApplication::processEvents();
    return popup().grab().toImage();
  }
  platform::qt::WindowHost& popup() { return *view().hover_host(); }
  static int pixels(const QImage& image, bool dark) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += (qGray(image.pixel(x, y)) < 100) == dark ? 1 : 0;
    return count;
  }
  QPoint window_origin;
};

TEST_F(Hover, ThePictureShowsBesideTheMouseWithoutTakingTheFocus) {
  const QPoint mouse = window_origin + QPoint(20, 30);
  const QImage shown = show_at(mouse);
  ASSERT_TRUE(popup().isVisible());
  const platform::WindowRect place = xview().hover_place;
  EXPECT_EQ(popup().geometry(), QRect(mouse.x() + 16, mouse.y() + 32, place.width, place.height));
  EXPECT_FALSE(popup().hasFocus());
  EXPECT_NE(QApplication::activeWindow(), &popup());
  EXPECT_DOUBLE_EQ(popup().windowOpacity(), 1.0);
  // Dark letters on white paper.
  ASSERT_EQ(shown.size(), QSize(place.width, place.height));
  EXPECT_EQ(qGray(shown.pixel(1, 1)), 255);
  EXPECT_EQ(qGray(shown.pixel(place.width - 2, place.height - 2)), 255);
  EXPECT_GT(pixels(shown, true), 20);

  // The mouse over the pop-up sends it out of the way.
  QMouseEvent over(QEvent::MouseMove, QPointF(5, 5), popup().mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&popup(), &over);
  QApplication::processEvents();
  EXPECT_EQ(popup().geometry().x(), -5000);
  EXPECT_EQ(xview().comment_object, nullptr);

  xview().HideHoverPopup();
  QApplication::processEvents();
  EXPECT_FALSE(popup().isVisible());
}

TEST_F(Hover, ADarkPopupIsSeeThroughWithLightLetters) {
  xview().hover_dark = 1;
  const QImage shown = show_at(window_origin + QPoint(20, 30));
  EXPECT_NEAR(popup().windowOpacity(), 200 / 255.0, 0.01);
  EXPECT_EQ(qGray(shown.pixel(1, 1)), 0);
  EXPECT_GT(pixels(shown, false), 20);
}

TEST_F(Hover, NearTheCornerOfTheWorkAreaThePopupTurnsInside) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QPoint mouse = area.bottomRight() - QPoint(5, 5);
  show_at(mouse);
  const QRect placed = popup().geometry();
  EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                     << placed.height();
  EXPECT_LT(placed.right(), mouse.x());
  EXPECT_LT(placed.bottom(), mouse.y());
}

}  // namespace
