/*
 * Draws one fixed sheet to a PDF page and to a metafile, and compares each with the same sheet
 * drawn straight to a raster. The PDF is turned back into pixels by pdftoppm and may differ
 * slightly, while the metafile is played into a raster and must match exactly.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "figure2d/draw/add_elements.h"
#include "figure2d/draw/figure_drawing.h"
#include "figure2d/geometry/extents.h"
#include "open_figure.h"
#include "platform/dc/metafile_dc.h"
#include "platform/dc/pdf_dc.h"
#include "platform/dc/raster_dc.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kCopy = platform::kRopCopyPen;

// A sheet of lines, an arc, a circle, a painted room and a small text box,
// in model units 0..2000 each way.
void build_sheet(FigureContext* ctx) {
  for (int i = 0; i <= 4; ++i) {
    xtob_set_line(ctx, nullptr, kCopy, -1, 100, 100 + i * 400, 1900, 100 + i * 400, 1, 1, 2, 1);
    xtob_set_line(ctx, nullptr, kCopy, -1, 100 + i * 450, 100, 100 + i * 450, 1700, 1, 1, 2, 1);
  }
  xtob_set_arc(ctx, nullptr, kCopy, -1, 1000, 900, 300, 0, 360, 1, 1, 2, 1);
  xtob_set_arc(ctx, nullptr, kCopy, -1, 550, 1300, 250, 30, 250, 1, 1, 2, 1);
  // These four lines close a ring on layer 6, which the layer's paint colour then fills.
  xtob_set_line(ctx, nullptr, kCopy, -1, 1300, 1800, 1800, 1800, 6, 1, 2, 1);
  xtob_set_line(ctx, nullptr, kCopy, -1, 1800, 1800, 1800, 1950, 6, 1, 2, 1);
  xtob_set_line(ctx, nullptr, kCopy, -1, 1800, 1950, 1300, 1950, 6, 1, 2, 1);
  xtob_set_line(ctx, nullptr, kCopy, -1, 1300, 1950, 1300, 1800, 6, 1, 2, 1);
  ctx->paint_layer_color[6] = 0x00C000;
  xtob_set_text(ctx, nullptr, kCopy, -1, "AB", -1, 200, 1950, 100, 40, 0, 0, 0, 0, 1, 1, 2, 1);
}

// Each call builds a fresh figure, so nothing carries over between targets. The scale is size /
// 2000, or 0.14 for 280. Both sides of a comparison must pass the same print_device.
void draw_sheet(platform::Dc& dc, int print_device, int size) {
  OpenFigure fig;
  fig->print_device = print_device;
  build_sheet(fig.get());
  xtob_make_window_d(fig.get(), 0, 0, 0, 2000, 2000, 0, 0, size, size);
  EXPECT_EQ(xtob_gdisp(fig.get(), &dc, 0, kCopy, 1), 1);
}

}  // namespace

TEST(SheetOnPrinter, PdfPageShowsTheSameLinesAndFillsAsTheRaster) {
  test_support::TempDir dir;
  const std::string pdf = (dir.path() / "sheet.pdf").string();
  platform::PdfDc printer(pdf, 72, QSizeF(100, 100));  // 283 device units each way
  ASSERT_TRUE(printer.ok());
  // Slightly less than the page's 283 units, so the whole sheet fits on it.
  const int size = 280;
  draw_sheet(printer, 1, size);
  // The file must be complete before pdftoppm reads it.
  ASSERT_TRUE(printer.finish());

  const std::string prefix = (dir.path() / "sheet").string();
  // At 72 dpi one pixel equals one device unit. Smoothing is off to keep edges hard, and
  // -singlefile keeps a page number out of the output name.
  const auto raster = test_support::run_program(
      {"pdftoppm", "-r", "72", "-gray", "-aa", "no", "-aaVector", "no", "-singlefile", pdf, prefix});
  ASSERT_TRUE(raster && raster->exit_code == 0);
  const QImage printed(QString::fromStdString(prefix + ".pgm"));
  ASSERT_FALSE(printed.isNull());

  QImage screen(printed.width(), printed.height(), QImage::Format_RGB32);
  screen.fill(Qt::white);
  platform::RasterDc expected(&screen);
  draw_sheet(expected, 1, size);

  // Red lines have a grey value of 87 and the green fill 96, so both count as dark against white
  // 255.
  const auto dark = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 200; };
  // Edges may fall one pixel apart: a pixel differs when no neighbour agrees.
  const auto agrees = [&](const QImage& image, int x, int y, bool want) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height() && dark(image, nx, ny) == want)
          return true;
      }
    return false;
  };
  int inked = 0, differ = 0;
  for (int y = 0; y < printed.height(); ++y)
    for (int x = 0; x < printed.width(); ++x) {
      inked += dark(screen, x, y);
      // Checked both ways, so ink missing from the page counts as well as ink added to it.
      differ += !agrees(screen, x, y, dark(printed, x, y)) || !agrees(printed, x, y, dark(screen, x, y));
    }
  EXPECT_GT(inked, 2000);
  // Up to 2 percent may differ: 5000 inked pixels allow 99.
  EXPECT_LT(differ, inked / 50) << differ << " of " << inked;
  // The painted room (model 1300..1800 x 1800..1950) is filled on paper.
  EXPECT_TRUE(dark(printed, 217, 263));
  // Model (1550, 1875) times 0.14 is about (217, 263), the middle of the room.
  EXPECT_NEAR(qGray(printed.pixel(217, 263)), qGray(screen.pixel(217, 263)), 40);
  EXPECT_FALSE(dark(printed, 150, 115));  // inside the circle, off every line
}

TEST(SheetOnMetafile, PlaybackDrawsTheSamePixelsAsTheRaster) {
  constexpr int kSize = 280;
  platform::MetafileDc recorder;
  draw_sheet(recorder, 2, kSize);
  const auto picture = recorder.close();
  ASSERT_TRUE(picture);
  QImage played(kSize, kSize, QImage::Format_RGB32), direct(kSize, kSize, QImage::Format_RGB32);
  played.fill(Qt::white);
  direct.fill(Qt::white);
  platform::RasterDc played_dc(&played), direct_dc(&direct);
  ASSERT_TRUE(picture->play(played_dc));
  draw_sheet(direct_dc, 2, kSize);
  int inked = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) inked += qGray(direct.pixel(x, y)) < 200;
  // Two blank images would also be equal, so the sheet must have left ink.
  EXPECT_GT(inked, 2000);
  EXPECT_EQ(played, direct);
}
