#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <string>

#include "draw_fixture.h"
#include "figure2d/draw/add_elements.h"
#include "figure2d/core/element_builders.h"
#include "figure2d/draw/arc_drawing.h"
#include "figure2d/draw/element_drawers.h"
#include "figure2d/draw/figure_drawing.h"
#include "platform/dc/gdi_types.h"

namespace {

constexpr int kCopy = platform::kRopCopyPen;
constexpr unsigned kRed = 0xFF0000;  // colour 2 (0x0000FF as COLORREF) read back as RGB

}  // namespace

TEST(DrawElement, LineLightsItsPixelsOnly) {
  DrawFixture f;
  const int slot = xtob_set_line(f.fig.get(), nullptr, kCopy, -1, 20, 50, 120, 50, 1, 1, 2, 1);
  EXPECT_EQ(xtob_gdisp_one(f.fig.get(), &f.dc, slot, kCopy), 1);
  EXPECT_EQ(f.rgb(70, 50), kRed);
  EXPECT_EQ(f.lit_in(20, 50, 120, 51), 100);  // the end pixel stays off
  EXPECT_EQ(f.lit_count(), 100);
  EXPECT_EQ(f.fig->stroke_count, 1);
}

TEST(DrawElement, LinesAreClippedAtTheModelWindow) {
  DrawFixture f;
  f.show(100, 0, 300, 200);  // the model x 100 is device x 0
  xtob_set_line(f.fig.get(), &f.dc, kCopy, -1, 0, 10, 400, 10, 1, 1, 2, 1);
  EXPECT_TRUE(f.lit(0, 10));
  EXPECT_TRUE(f.lit(199, 10));
  xtob_set_line(f.fig.get(), &f.dc, kCopy, -1, 0, 30, 50, 30, 1, 1, 2, 1);  // wholly left of the window
  EXPECT_EQ(f.lit_in(0, 20, 200, 40), 0);
}

TEST(DrawElement, TinyCirclesBecomeABlockOrAnX) {
  struct Case {
    double radius;
    int lit;  // pixels of the mark
  };
  // At scale 0.1, radius 4 maps to 0 (a 2 x 2 block), radius 10 to 1 (an X).
  for (const Case& c : {Case{4, 4}, Case{10, 7}}) {
    DrawFixture f;
    f.show(0, 0, 2000, 2000);
    ASSERT_DOUBLE_EQ(f.fig->disp_bscale, 0.1);
    const int slot = xtob_set_arc(f.fig.get(), nullptr, kCopy, 0, 1000, 1000, c.radius, 0, 360, 1, 1, 2, 1);
    xtob_gdisp_one(f.fig.get(), &f.dc, slot, kCopy);
    EXPECT_EQ(f.fig->stroke_count, 2) << c.radius;
    EXPECT_EQ(f.lit_in(95, 95, 105, 105), f.lit_count());
    EXPECT_GE(f.lit_count(), c.lit - 2) << c.radius;
    EXPECT_LE(f.lit_count(), c.lit + 2) << c.radius;
    if (c.radius == 4) {
      EXPECT_EQ(f.lit_in(100, 100, 102, 102), 4);
    } else {
      EXPECT_TRUE(f.lit(99, 99) && f.lit(101, 101) && f.lit(99, 101) && !f.lit(100, 99));
    }
  }
}

TEST(DrawElement, ArcWhoseEndsShareAPixel) {
  struct Case {
    double start, end;
    int lit_min, lit_max;
  };
  // Device radius 10: 0..2 degrees ends on one pixel and is a dot; 1..359.9
  // also ends on one pixel but spans more than 10 degrees: a whole circle.
  for (const Case& c : {Case{0, 2, 1, 1}, Case{1, 359.9, 40, 90}}) {
    DrawFixture f;
    f.show(0, 0, 2000, 2000);
    const int slot = xtob_set_arc(f.fig.get(), nullptr, kCopy, 0, 1000, 1000, 100, c.start, c.end, 1, 1, 2, 1);
    xtob_gdisp_one(f.fig.get(), &f.dc, slot, kCopy);
    EXPECT_GE(f.lit_count(), c.lit_min) << c.end;
    EXPECT_LE(f.lit_count(), c.lit_max) << c.end;
    if (c.lit_max == 1) {
      EXPECT_EQ(f.rgb(110, 100), kRed);
    }
  }
}

TEST(DrawElement, ArcIsClippedAtTheModelWindow) {
  DrawFixture f;
  f.show(0, 0, 200, 200);
  // A circle about the window's right edge: only its left half shows.
  xtob_set_arc(f.fig.get(), &f.dc, kCopy, 0, 200, 100, 50, 0, 360, 1, 1, 2, 1);
  EXPECT_TRUE(f.lit(150, 100));
  EXPECT_TRUE(f.lit(199, 50) || f.lit(198, 50));
  EXPECT_GT(f.lit_count(), 100);
  // An arc of the upper half only (0..180 degrees, y grows downwards).
  DrawFixture g;
  xtob_set_arc(g.fig.get(), &g.dc, kCopy, 0, 100, 100, 50, 0, 180, 1, 1, 2, 1);
  EXPECT_TRUE(g.lit(100, 50));
  EXPECT_EQ(g.lit_in(0, 103, 200, 200), 0);
}

TEST(DrawElement, FillCircleLayerFillsFullCirclesOnly) {
  struct Case {
    int fill;
    double end;
    unsigned centre, rim;
  };
  const Case cases[] = {
      {0, 360, 0, kRed},
      {1, 360, kRed, kRed},
      {2, 360, kRed, 0x000000},  // outlined in black
      {1, 180, 0, kRed},         // an arc is never filled
  };
  for (const Case& c : cases) {
    DrawFixture f;
    f.fig->fill_circle_layer[3] = c.fill;
    xtob_set_arc(f.fig.get(), &f.dc, kCopy, 0, 100, 100, 40, 0, c.end, 3, 1, 2, 1);
    EXPECT_EQ(f.rgb(100, 90), c.centre) << c.fill << "/" << c.end;
    EXPECT_EQ(f.rgb(100, 60), c.rim) << c.fill << "/" << c.end;
    if (c.fill == 2) {
      EXPECT_EQ(f.rgb(100, 62), kRed);
    }
  }
}

TEST(DrawElement, ChordArcsFollowTheCircle) {
  DrawFixture f;
  platform::GdiHandle pen = platform::create_pen(platform::kPenSolid, 1, 0xFFFFFF);
  platform::GdiHandle old = f.dc.select_object(pen);
  f.fig->current_style = 1;
  f.fig->device_dpi = 100;
  draw_polyline_arc(f.fig.get(), &f.dc, 100, 100, 60, 0, 360);
  for (auto [x, y] : {std::pair{160, 100}, {100, 40}, {40, 100}, {100, 160}, {142, 58}})
    EXPECT_TRUE(f.lit(x, y) || f.lit(x - 1, y + 1)) << x << "," << y;
  EXPECT_EQ(f.lit_in(60, 60, 140, 140), 0);
  EXPECT_EQ(f.lit_in(0, 0, 200, 38) + f.lit_in(0, 163, 200, 200), 0);
  // A quarter from 350 to 80 degrees passes through 0 degrees, not the lower half.
  DrawFixture g;
  g.dc.select_object(pen);
  g.fig->current_style = 1;
  g.fig->device_dpi = 100;
  draw_polyline_arc(g.fig.get(), &g.dc, 100, 100, 60, 350, 80);
  EXPECT_TRUE(g.lit(160, 100) || g.lit(159, 100));
  EXPECT_EQ(g.lit_in(0, 112, 200, 200), 0);
  EXPECT_EQ(g.lit_in(0, 0, 100, 200), 0);
  g.dc.select_object(old);
  f.dc.select_object(old);
  platform::delete_object(pen);
}

TEST(DrawElement, FrameDrawsItsTurnedOutline) {
  DrawFixture f;
  FigureContext* ctx = f.fig.get();
  ctx->c1[0] = kKindFrame << 8 | 1;
  ctx->c2[0] = 1;
  ctx->c3[0] = 2 << 8 | 1;
  ctx->c4[0] = 100;
  ctx->c5[0] = 100;
  ctx->c6[0] = 0;
  ctx->c7[0] = 0;
  ctx->c1[1] = kContinuation;
  ctx->c2[1] = 2;
  ctx->c4[1] = 90000000;  // 90 degrees: (x, y) -> (y, -x)
  ctx->c6[1] = 60;
  ctx->c7[1] = 30;
  ctx->c1[2] = kEndMarker;
  EXPECT_EQ(xtob_gdisp_one(ctx, &f.dc, 0, kCopy), 1);
  EXPECT_TRUE(f.lit(100, 70));   // corner (60, 0) turned to (0, -60)... edge from base upwards
  EXPECT_TRUE(f.lit(115, 100));  // edge along (30, 0) after turning (0, 30)
  EXPECT_TRUE(f.lit(130, 55));
  EXPECT_FALSE(f.lit(115, 70));  // inside stays empty
  EXPECT_FALSE(f.lit(90, 70));
  EXPECT_EQ(ctx->stroke_count, 4);
}

TEST(DrawElement, UndrawnColourAndBadSlots) {
  DrawFixture f;
  const int slot = xtob_set_line(f.fig.get(), nullptr, kCopy, -1, 0, 0, 100, 100, 1, 1, 2, 1);
  f.fig->pen_width[2] = -1;
  EXPECT_EQ(xtob_gdisp_one(f.fig.get(), &f.dc, slot, kCopy), 1);
  EXPECT_EQ(f.fig->pen_width[2], -1);
  EXPECT_EQ(f.lit_count(), 0);
  EXPECT_EQ(xtob_gdisp_one(f.fig.get(), &f.dc, -1, kCopy), 0);
  EXPECT_EQ(xtob_gdisp_one(f.fig.get(), &f.dc, f.fig->mat + 1, kCopy), 0);
  EXPECT_EQ(xtob_gdisp_one(nullptr, &f.dc, 0, kCopy), 0);
}

TEST(DrawElement, LineBuilderDrawsWhenGivenADevice) {
  DrawFixture f;
  xtob_line_set_d(f.fig.get(), &f.dc, -1, 1, 1, 2, 1, 10, 10, 10, 90, 0);
  EXPECT_EQ(f.lit_in(10, 10, 11, 90), 80);
}

namespace {

// The pixels of one text "AB" at (20, 100) of the given height, 40 wide per character.
QImage text_pixels(double height, int rop, void (*tune)(FigureContext*)) {
  DrawFixture f;
  if (tune != nullptr) tune(f.fig.get());
  const int slot = xtob_set_text(f.fig.get(), nullptr, rop, -1, "AB", -1, 20, 100, 40, height, 0, 0, 0, 0, 1, 1, 2, 1);
  EXPECT_EQ(xtob_gdisp_one(f.fig.get(), &f.dc, slot, rop), 1);
  return f.dc.image().copy();
}

int lit_pixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
  return n;
}

// The lit pixels of the text's surroundings (0..128 x 40..120) equal those
// of a small reference image in tests/data/figure2d/draw/. Run the tests
// with KOBU_WRITE_REFERENCES=1 to write the references afresh (and look at
// them before keeping them).
void expect_reference(const QImage& image, const std::string& name) {
  QImage mask(128, 80, QImage::Format_Grayscale8);
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x)
      mask.setPixel(x, y, (image.pixel(x, y + 40) & 0xFFFFFF) != 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  const QString path = QString::fromStdString(KOBU_TEST_DATA_DIR "/figure2d/draw/" + name + ".png");
  if (std::getenv("KOBU_WRITE_REFERENCES") != nullptr) {
    ASSERT_TRUE(mask.save(path, "PNG")) << name;
    return;
  }
  const QImage reference = QImage(path, "PNG").convertToFormat(QImage::Format_Grayscale8);
  ASSERT_EQ(reference.size(), mask.size()) << name;
  int different = 0;
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x) different += (qGray(reference.pixel(x, y)) > 127) != (qGray(mask.pixel(x, y)) > 127);
  EXPECT_EQ(different, 0) << name;
}

}  // namespace

TEST(DrawText, SmallOrSwitchedOffTextsAreDrawnAsTheirBox) {
  // A box of two cells: both diagonals of each, so the cell centres are lit.
  const QImage small = text_pixels(5, kCopy, nullptr);
  EXPECT_GT(lit_pixels(small), 40);
  expect_reference(small, "text_box_small");
  const QImage forced = text_pixels(40, kCopy, [](FigureContext* c) { c->disp_font_box_limit = 100; });
  EXPECT_EQ(forced.pixel(40, 80) & 0xFFFFFF, kRed);  // centre of the first cell
  EXPECT_EQ(forced.pixel(60, 80) & 0xFFFFFF, 0u);    // the cell border is not drawn for single-byte texts
  expect_reference(forced, "text_box_forced");
  const QImage off = text_pixels(40, kCopy, [](FigureContext* c) { c->draw_ank_mode = 0; });
  EXPECT_EQ(off, forced);
  const QImage xored = text_pixels(40, platform::kRopXorPen, nullptr);
  EXPECT_EQ(xored.pixel(30, 90) & 0xFFFFFF, kRed);
}

TEST(DrawText, LegibleTextsAreDrawnWithTheirFont) {
  const QImage font = text_pixels(40, kCopy, nullptr);
  const QImage box = text_pixels(40, kCopy, [](FigureContext* c) { c->disp_font_box_limit = 100; });
  EXPECT_NE(font, box);
  EXPECT_GT(lit_pixels(font), 50);
  expect_reference(font, "text_font_ab");
  // The characters lie within the box (20..100, 60..100).
  int outside = 0;
  for (int y = 0; y < font.height(); ++y)
    for (int x = 0; x < font.width(); ++x)
      if ((font.pixel(x, y) & 0xFFFFFF) != 0 && (x < 10 || x > 110 || y < 50 || y > 110)) ++outside;
  EXPECT_EQ(outside, 0);
  // The origin mark when switched on.
  const QImage marked = text_pixels(40, kCopy, [](FigureContext* c) {
    c->text_orgin_disp_sw = 1;
    c->text_orgin_disp_size = 4;
  });
  EXPECT_NE(marked.pixel(16, 100) & 0xFFFFFF, 0u);
}

TEST(DrawElement, OwnDashesRunOnAcrossJoinedLines) {
  // One dashed line, and the same line in two pieces, drawn with real_draw on.
  auto draw = [](std::initializer_list<double> breaks) {
    DrawFixture f;
    f.fig->real_draw = 1;
    double from = 10;
    for (double to : breaks) {
      xtob_set_line(f.fig.get(), nullptr, kCopy, -1, from, 100, to, 100, 1, 1, 2, 3);
      from = to;
    }
    EXPECT_EQ(xtob_gdisp(f.fig.get(), &f.dc, 0, kCopy, 0), 1);
    return f.dc.image().copy();
  };
  const QImage whole = draw({190});
  EXPECT_GT(lit_pixels(whole), 20);
  EXPECT_LT(lit_pixels(whole), 170);  // dashed, not solid
  EXPECT_EQ(draw({97, 190}), whole);
}

TEST(DrawElement, NoDeviceContextDrawsNothing) {
  OpenFigure fig;
  const int slot = xtob_set_line(fig.get(), nullptr, kCopy, -1, 0, 0, 10, 10, 1, 1, 2, 1);
  EXPECT_EQ(xtob_gdisp_one(fig.get(), nullptr, slot, kCopy), 0);
  EXPECT_EQ(xtob_gdisp(fig.get(), nullptr, 0, kCopy, 1), 0);
}
