/*
 * Checks text placed by alignment codes, split into lines, turned about an anchor and mirrored,
 * both on a DC and on an antialiased drawing surface. On a DC a spy notes each write, so positions
 * can be compared exactly. On a surface the tests compare pixels instead, either as ink boxes with
 * a small tolerance or against a reference picture drawn directly.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "common/draw/gdi_draw.h"
#include "common/draw/gdip_text.h"
#include "platform/dc/raster_dc.h"
#include "tests/platform/dc/dc_test_util.h"

namespace {

const char kNihongo[] = "\x93\xfa\x96\x7b\x8c\xea";  // 日本語

// Notes where texts are written, then writes them.
class TextSpy : public platform::RasterDc {
 public:
  TextSpy() : RasterDc(200, 200) { platform::testing::clear_white(*this); }
  struct Call {
    int x, y;
    std::string text;
  };
  std::vector<Call> calls;
  // The text is copied, since the view need not outlive the call. Passing the call on keeps the
  // ink available to tests that measure it.
  void text_out(int x, int y, std::string_view text) override {
    calls.push_back({x, y, std::string(text)});
    RasterDc::text_out(x, y, text);
  }
};

TEST(TextAlign, CodesMoveByHalfAndWholeSizes) {
  struct Case {
    int align;
    int x, y;
  };
  // "abcd" at height 10: width 4 x 10 x 0.5 = 20.
  const Case cases[] = {
      {0, 100, 40}, {1, 90, 40}, {2, 80, 40}, {3, 100, 40},
      {4, 100, 45}, {8, 100, 50}, {12, 100, 50}, {2 | 4, 80, 45},
  };
  // The low two bits move x left: 1 by half the width, 2 by all of it, 0 and 3 not at all. The
  // higher bits move y up: 0 by the whole height, 4 by half, 8 and 12 not at all. Code 2 | 4 thus
  // gives 100 - 20 = 80 and 50 - 5 = 45.
  for (const Case& c : cases) {
    int x = 0;
    int y = 0;
    text_align_offset("abcd", 100, 50, 10, c.align, &x, &y);
    EXPECT_EQ(x, c.x) << c.align;
    EXPECT_EQ(y, c.y) << c.align;
  }
  int x = 0;
  int y = 0;
  text_align_offset("abc", 100.2, 50, 5, 1, &x, &y);  // 100.2 - 3.75 = 96.45
  EXPECT_EQ(x, 96);
}

TEST(TextLines, LinesStepByHeightAndGapUpOrDown) {
  struct Case {
    double gap;
    std::vector<int> ys;
  };
  // Both gaps step by 10 + 2 = 12. A positive gap puts the first line at 50 and goes down; a
  // negative one puts the last line at 50, so the first starts at 50 - 24 = 26.
  const Case cases[] = {{2, {50, 62, 74}}, {-2, {26, 38, 50}}};
  for (const Case& c : cases) {
    TextSpy dc;
    int longest = 0;
    int count = 0;
    // Code 8: no alignment move, so lines land where they are placed.
    EXPECT_EQ(gdip_draw_text_lines(&dc, "ab__cde__f", 20, 50, 10, 0, nullptr, -1, c.gap, &longest, &count, 8, 0, 0,
                                   nullptr, 0),
              3);
    // The longest line is "cde", counted in bytes without the separator "__".
    EXPECT_EQ(longest, 3);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(dc.calls.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(dc.calls[i].x, 20);
      EXPECT_EQ(dc.calls[i].y, c.ys[i]) << c.gap << " line " << i;
    }
    EXPECT_EQ(dc.calls[1].text, "cde");
  }
}

TEST(TextLines, SeparatorsInsideTwoByteCharactersAndEmptyLastLines) {
  // 0x81 0x5F is one character whose second byte is '_'.
  const std::string text = std::string("\x81\x5f") + "_x__y__";
  int longest = 0;
  int count = 0;
  // With neither a DC nor a surface the call only counts and measures.
  EXPECT_EQ(gdip_draw_text_lines(nullptr, text.c_str(), 0, 0, 10, 0, nullptr, -1, 0, &longest, &count, 0, 0, 0,
                                 nullptr, 0),
            2);
  EXPECT_EQ(longest, 4);  // "\x81\x5f_x"
  TextSpy dc;
  // Both result pointers may be null when the caller wants only the drawing.
  gdip_draw_text_lines(&dc, text.c_str(), 0, 100, 10, 0, nullptr, -1, 0, nullptr, nullptr, 8, 0, 0, nullptr, 0);
  ASSERT_EQ(dc.calls.size(), 2u);
  EXPECT_EQ(dc.calls[0].text, std::string("\x81\x5f") + "_x");
  EXPECT_EQ(dc.calls[1].text, "y");
}

TEST(GdipText, OnADcTheTextTurnsAboutTheAnchor) {
  TextSpy dc;
  const platform::DcPoint anchor{100, 100};
  gdip_draw_text(&dc, kNihongo, 130, 100, 20, 0, nullptr, -1, nullptr, 1, &anchor, 90, nullptr, 0);
  ASSERT_EQ(dc.calls.size(), 1u);
  // (30, 0) from the anchor turned by -90 degrees: (0, -30).
  EXPECT_EQ(dc.calls[0].x, 100);
  EXPECT_EQ(dc.calls[0].y, 70);
  const platform::DcRect ink = platform::testing::ink_box(dc, platform::rgb(255, 255, 255));
  // Three characters in a row are about three times as long as high, so a factor of two tells an
  // upright column from a flat line.
  EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));  // written upwards
  EXPECT_LE(ink.bottom, 71);

  // There is no result to compare; the call only has to return.
  gdip_draw_text(nullptr, kNihongo, 0, 0, 20, 0, nullptr, -1, nullptr, 0, nullptr, 0, nullptr, 0);  // nothing to draw on
}

// Ink box of dark pixels and whether any pixel is between ink and paper.
struct InkStats {
  // The box starts inside out, so the first ink pixel sets all four edges. A picture without ink
  // keeps right below left.
  platform::DcRect box{1 << 20, 1 << 20, -1, -1};
  int partial = 0;
};

InkStats ink_of(const QImage& image) {
  InkStats s;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int g = qGray(image.pixel(x, y));
      if (g < 250) {
        s.box.left = std::min(s.box.left, x);
        s.box.top = std::min(s.box.top, y);
        s.box.right = std::max(s.box.right, x + 1);
        s.box.bottom = std::max(s.box.bottom, y + 1);
      }
      // Greys strictly between 10 and 245 count as partly covered, which marks antialiased edges.
      if (g > 10 && g < 245) ++s.partial;
    }
  return s;
}

TEST(GdipText, SurfaceTextIsSmoothAndMirroredWithinTheOffset) {
  QImage upright(120, 100, QImage::Format_RGB32);
  upright.fill(Qt::white);
  {
    // The surface is destroyed at the end of this scope, before the picture is read.
    platform::DrawSurface surface(&upright);
    platform::LogFont font;
    font.height = 20;
    surface.draw_string(kNihongo, font, 10, 10, qRgb(0, 0, 0), false);
  }
  QImage mirrored(120, 100, QImage::Format_RGB32);
  mirrored.fill(Qt::white);
  {
    platform::DrawSurface surface(&mirrored);
    // An offset of minus the height mirrors within the picture.
    gdip_draw_text(nullptr, kNihongo, 10, 10, 20, 0, nullptr, -1, nullptr, 0, nullptr, 0, &surface, -100);
    // The mirroring must not stay behind on the surface, or later drawing would be flipped too.
    EXPECT_TRUE(surface.world_transform().isIdentity());
  }
  const InkStats up = ink_of(upright);
  const InkStats down = ink_of(mirrored);
  EXPECT_GT(down.partial, 0);  // antialiased
  EXPECT_GE(up.box.top, 10);
  EXPECT_LE(up.box.bottom, 31);
  // Mirroring swaps the edges: ink from 12 up to 29 would land from 100 - 29 = 71 up to 100 - 12 =
  // 88.
  EXPECT_NEAR(down.box.top, 100 - up.box.bottom, 1);
  EXPECT_NEAR(down.box.bottom, 100 - up.box.top, 1);
  EXPECT_NEAR(down.box.left, up.box.left, 1);

  // Pixel by pixel the mirror image matches the upright text (glyph
  // hinting may place a stroke one row apart and greyer).
  const QImage flipped = mirrored.mirrored(false, true);
  int dark_both = 0;
  int dark_up = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 120; ++x)
      if (qGray(upright.pixel(x, y)) < 100) {
        ++dark_up;
        bool near = false;
        // Looks one row up and down and accepts a much lighter grey than the 100 asked of the
        // upright pixel, so that hinting differences pass.
        for (int dy = -1; dy <= 1; ++dy) near = near || (y + dy >= 0 && y + dy < 100 && qGray(flipped.pixel(x, y + dy)) < 230);
        dark_both += near;
      }
  // With only a few dark pixels the share tested next would prove little.
  EXPECT_GT(dark_up, 50);
  EXPECT_GT(dark_both, dark_up * 9 / 10);

  // Turned by 90 degrees about the anchor the text runs vertically.
  QImage turned(120, 120, QImage::Format_RGB32);
  turned.fill(Qt::white);
  {
    platform::DrawSurface surface(&turned);
    gdip_draw_text(nullptr, kNihongo, 40, 40, 20, 0, nullptr, -1, nullptr, 0, nullptr, 90, &surface, -120);
  }
  const InkStats t = ink_of(turned);
  // Turned text must be tall and narrow; the factor of two rules out text left horizontal.
  EXPECT_GT(t.box.bottom - t.box.top, 2 * (t.box.right - t.box.left));
}

TEST(GdipText, SurfaceLinesWithoutAFlipHeightDrawUprightWhereTheyArePlaced) {
  // Reference: the two lines written straight onto the picture.
  QImage reference(120, 80, QImage::Format_RGB32);
  reference.fill(Qt::white);
  {
    platform::DrawSurface surface(&reference);
    platform::LogFont font;
    // The reference needs the same default face and height as the call under test, since the
    // pictures are compared exactly.
    logfont_make(&font, 20, nullptr, nullptr, 0);
    surface.draw_string("Kb", font, 10, 10, qRgb(0, 0, 0), false);
    // The second line lies one height and one gap lower: 10 + 20 + 4 = 34.
    surface.draw_string("yQ", font, 10, 34, qRgb(0, 0, 0), false);
  }
  // Two blank pictures would also be equal, so the reference must hold smooth text.
  ASSERT_GT(ink_of(reference).partial, 0);
  // The offset is taken off y before the call and added again in it: 10 - 5 + 5 = 10. Both rounds
  // must therefore give the same picture, and an offset that is not negative must not mirror.
  for (double offset : {0.0, 5.0}) {
    QImage drawn(120, 80, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    platform::DrawSurface surface(&drawn);
    EXPECT_EQ(gdip_draw_text_lines(nullptr, "Kb__yQ", 10, 10 - offset, 20, 0, nullptr, -1, 4, nullptr, nullptr, 8, 0,
                                   0, &surface, offset),
              2);
    EXPECT_TRUE(surface.world_transform().isIdentity());
    EXPECT_EQ(drawn, reference) << "offset " << offset;
  }
}

}  // namespace
