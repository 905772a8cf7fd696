// Overlays on the pixels of the window's widget, and real key events of
// the widget reaching the view: Shift held with auto-repeat, the arrows
// and A.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "common/draw/gdi_draw.h"
#include "common/geometry/scene_vectors.h"
#include "platform/dc/raster_dc.h"
#include "platform/input_state.h"
#include "platform/qt/window_host.h"
#include "platform/session/cursors.h"
#include "platform/window/message_queue.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/select/select_fixture.h"
#include "xview/input/input_texts.h"
#include "xview/select/pick_point.h"

namespace {

// Sends Qt key events to the host widget and checks what they do to the view's fields and to the
// picture the widget shows. The fixture builds a box, shows the host and presents the view's frame
// once, so a picture exists before the first key. Events are delivered synchronously, so a test
// can read the result straight after a key. Texts are checked against a reference drawn by itself,
// and other drawing by counting pixels of one colour in bands of rows.
constexpr QRgb kGreen = qRgb(0, 255, 0);

class WidgetInputTest : public xview_test::SelectFixture {
 protected:
  // The inherited view is constructed before host, which needs its main window, and is destroyed
  // after it. The box must exist before present, or the first picture would lack it.
  WidgetInputTest() : host(view.main_window) {
    host.show();
    front = box_trunk({0, -600, 400}, 200);
    host.present(*view.main_dc);
  }
  // Key state and the cursor backend live outside the fixture. The hover test installs a backend
  // that writes to one of its locals, so leaving it in place would let a later cursor change write
  // to a dead variable.
  ~WidgetInputTest() override {
    platform::release_all_keys();
    platform::set_cursor_backend(nullptr);
  }
  // sendEvent runs the handler before it returns and takes no ownership, so the event can live on
  // the stack. With repeat set, the event carries the auto-repeat flag of a held key.
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
    QKeyEvent e(QEvent::KeyPress, key, modifiers, QString(), repeat);
    QApplication::sendEvent(&host, &e);
  }
  void release(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&host, &e);
  }
  // The status line as DrawOverlayText draws it, on black.
  static QImage reference(const char* text) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and shows() takes black to mean that no stroke is there.
    image.fill(Qt::black);
    platform::RasterDc dc(&image);
    gdi_text_out(&dc, text, 10, 0, 16, 0x00FF00, kGothic, 0x010000, 0, 0);
    return image;
  }
  // Whether the picture shows the reference's text cell pixel for pixel.
  static bool shows(const QImage& picture, const QImage& expected) {
    // Counts the compared pixels so that a blank reference fails instead of matching every
    // picture.
    int compared = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Black reference pixels are skipped, so the scene may show between the strokes; stray
        // strokes in those places go unnoticed too.
        if (expected.pixel(x, y) == qRgb(0, 0, 0)) continue;
        ++compared;
        if (picture.pixel(x, y) != expected.pixel(x, y)) return false;
      }
    return compared > 0;
  }
  // Counts pure green pixels from top up to but not including bottom. Equal counts for left = 0
  // and left = 10 prove that columns 0 to 9 hold none.
  static int green_in_rows(const QImage& picture, int top, int bottom, int left = 0) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < picture.width(); ++x) n += picture.pixel(x, y) == kGreen ? 1 : 0;
    return n;
  }
  platform::qt::WindowHost host;
  int front = 0;
};

TEST_F(WidgetInputTest, KeyAThroughTheWidgetDrawsItsStatusLineOverTheFrame) {
  ASSERT_FALSE(host.picture().isNull());
  press(Qt::Key_A);
  EXPECT_EQ(view.axis_display, 1);
  const QImage picture = host.picture();
  EXPECT_TRUE(shows(picture, reference(kAxisOn)));
  // The opposite text must fail, which shows that the comparison can tell the two status lines
  // apart.
  EXPECT_FALSE(shows(picture, reference(kAxisOff)));
  EXPECT_EQ(green_in_rows(picture, 0, 20, 0), green_in_rows(picture, 0, 20, 10));  // nothing left of x = 10
  EXPECT_EQ(green_in_rows(picture, 20, kHeight), 0);
  press(Qt::Key_A);
  EXPECT_TRUE(shows(host.picture(), reference(kAxisOff)));
}

TEST_F(WidgetInputTest, PasteRangeKeyShowsTheFaceText) {
  // Starting at 3 makes the key go back to 0 rather than step upwards.
  view.image_paste_range = 3;
  press(Qt::Key_O);
  EXPECT_EQ(view.image_paste_range, 0);
  EXPECT_TRUE(shows(host.picture(), reference(kPasteRange0)));
}

TEST_F(WidgetInputTest, EscapeDrawsTheHelpLinesNineteenPixelsApart) {
  press(Qt::Key_Escape);
  const QImage picture = host.picture();
  EXPECT_EQ(green_in_rows(picture, 0, 19), 0);
  const int visible_lines = kHeight / 19 - 1;
  for (int k = 1; k <= visible_lines; ++k) EXPECT_GT(green_in_rows(picture, 19 * k, 19 * k + 16), 0) << k;
  EXPECT_EQ(green_in_rows(picture, 19, kHeight, 0), green_in_rows(picture, 19, kHeight, 10));
}

TEST_F(WidgetInputTest, ShiftAutoRepeatShowsTheHoverOnceAndArrowsMoveTheCamera) {
  const std::int64_t over = screen_of({0, -700, 400});
  // No mouse event is sent, so the pointer position is set by hand. The point lies 100 in front of
  // the box's own y of -600, half its side of 200.
  view.current_point = platform::pack_point(pick_point_x(over), pick_point_y(over));
  view.navigation_mode = 1;
  int cursor_sets = 0;
  platform::set_cursor_backend([&](platform::CursorShape) { ++cursor_sets; });
  int popup_moves = 0;
  // The observer captures locals by reference and has to be removed before the test returns.
  const int observer = platform::add_placement_observer([&](platform::WindowHandle w) {
    if (w == view.comment_window) ++popup_moves;
  });
  press(Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_TRUE(platform::key_down(platform::kVkShift));
  // Showing the popup may take more than one move, so the count after the first press is the mark
  // that the repeats must not exceed.
  const int moves_after_first = popup_moves;
  press(Qt::Key_Shift, Qt::ShiftModifier, true);
  press(Qt::Key_Shift, Qt::ShiftModifier, true);
  EXPECT_EQ(cursor_sets, 1);
  EXPECT_STREQ(view.mode_cursor, "CURSOR_WALK");
  EXPECT_GT(moves_after_first, 0);
  EXPECT_TRUE(platform::is_visible(view.comment_window));
  EXPECT_EQ(popup_moves, moves_after_first);
  release(Qt::Key_Shift);
  EXPECT_FALSE(platform::key_down(platform::kVkShift));
  EXPECT_STREQ(view.mode_cursor, "CURSOR_AROUND");
  platform::remove_placement_observer(observer);

  // A copy, since the arrow key changes the eye in place.
  const ScenePoint eye = view.projection->eye;
  press(Qt::Key_Right);
  EXPECT_NE(view.projection->eye.x, eye.x);
  // Measured after the arrow key, so that the factor belongs to PageUp alone: a distance of 1000
  // would become 900.
  const double distance = vec3_distance(view.projection->eye, view.projection->look_at);
  press(Qt::Key_PageUp);
  EXPECT_NEAR(vec3_distance(view.projection->eye, view.projection->look_at), distance * 0.9, 1e-6);
}

TEST_F(WidgetInputTest, ReportCountsTheModelAndDrawsTenOrangeLines) {
  view.GetTrunk(box_trunk({0, 600, 400}, 1200))->SetVisible(0, 0);
  press(Qt::Key_R);
  // A box has 6 faces of 2 triangles each, hence 6 and 12. The box hidden above fills the hidden
  // column, and the fixture's box fills the other two.
  const int* s = view.statistics;
  // Trunks, items, faces, triangles: hidden, visible, really shown.
  const int expected[12] = {1, 1, 1, 1, 1, 1, 6, 6, 6, 12, 12, 12};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(s[k], expected[k]) << k;
  const QImage picture = host.picture();
  auto orange = [&](int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < kWidth; ++x) n += picture.pixel(x, y) == qRgb(0xFF, 0x4D, 0) ? 1 : 0;
    return n;
  };
  for (int k = 1; k <= 10; ++k) EXPECT_GT(orange(19 * k, 19 * k + 16), 0) << k;
  EXPECT_EQ(orange(0, 19), 0);
  // Ten lines use slots 1 to 10, so slot 11, from row 209 down, must be empty.
  EXPECT_EQ(orange(19 * 11, kHeight), 0);
}

TEST_F(WidgetInputTest, KeypadPlusIsItsOwnKey) {
  view.stereo_mode = 1;
  const double factor = view.camera.stereo_factor;
  // Qt gives both plus keys the same key code; only the keypad modifier tells them apart.
  press(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_DOUBLE_EQ(view.camera.stereo_factor, factor * 1.1);
  press(Qt::Key_Minus, Qt::KeypadModifier);
  // Minus must divide by 1.1. Multiplying by 0.9 would leave 0.99 of the factor.
  EXPECT_DOUBLE_EQ(view.camera.stereo_factor, factor);
}

}  // namespace
