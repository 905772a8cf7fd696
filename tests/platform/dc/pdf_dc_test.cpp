/*
 * Prints a page of shapes and Japanese text to a PDF and checks the file with the Poppler
 * command-line tools. The text must come back as characters and the document must have one page.
 * The page is then rasterised and compared with the same shapes drawn on a raster canvas. The PDF
 * has to be finished before any tool reads it, and the text area is blanked before the comparison
 * because only the PDF contains text.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>

#include "platform/dc/pdf_dc.h"
#include "platform/dc/raster_dc.h"
#include "tests/platform/dc/dc_test_util.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

// Used for both the PDF and the reference canvas. The pen is deselected before it is deleted, so
// no context is left holding a dead handle.
void draw_page(Dc& dc) {
  dc.select_object(stock_object(kStockBlackBrush));
  dc.rectangle(20, 20, 120, 80);
  dc.select_object(stock_object(kStockNullBrush));
  GdiHandle pen = create_pen(kPenSolid, 4, 0);
  dc.select_object(pen);
  dc.ellipse(150, 100, 260, 250);
  dc.move_to(20, 200);
  dc.line_to(120, 260);
  dc.select_object(stock_object(kStockBlackPen));
  delete_object(pen);
}

TEST(PdfDc, PageRasterisedByPopplerShowsTheSameShapes) {
  test_support::TempDir dir;
  const std::string pdf = (dir.path() / "page.pdf").string();
  // 100 mm at 72 dpi: 283 device pixels each way.
  PdfDc printer(pdf, 72, QSizeF(100, 100));
  ASSERT_TRUE(printer.ok());
  EXPECT_EQ(printer.device_caps(kCapLogPixelsX), 72);
  EXPECT_NEAR(printer.device_caps(kCapHorzRes), 283, 1);
  EXPECT_FALSE(printer.flood_fill(5, 5, 0, kFloodBorder));
  draw_page(printer);
  LogFont gothic;
  gothic.height = 24;
  // Face name and text are passed in as Shift-JIS bytes, while the pdftotext output below is
  // searched for the UTF-8 form, so the conversion is tested too.
  std::strcpy(gothic.face_name, "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e");  // ＭＳ ゴシック
  GdiHandle font = create_font(gothic);
  printer.select_object(font);
  printer.set_bk_mode(kBkTransparent);
  printer.text_out(150, 20, "\x93\xfa\x96\x7b\x8c\xea");  // 日本語
  printer.select_object(stock_object(kStockSystemFont));
  delete_object(font);
  ASSERT_TRUE(printer.finish());

  // The text is real text in the document, not a picture of it.
  const auto words = test_support::run_program({"pdftotext", pdf, "-"});
  ASSERT_TRUE(words && words->exit_code == 0);
  EXPECT_NE(words->out.find("日本語"), std::string::npos) << words->out;

  const auto info = test_support::run_program({"pdfinfo", pdf});
  ASSERT_TRUE(info && info->exit_code == 0);
  const auto pages = info->out.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info->out;
  // Skips the six characters of the label; stoi passes over the blanks before the number.
  EXPECT_EQ(std::stoi(info->out.substr(pages + 6)), 1);

  const std::string prefix = (dir.path() / "page").string();
  // At 72 dpi one raster pixel equals one device pixel, and without smoothing the edges stay hard.
  // The singlefile option keeps a page number out of the output name.
  const auto raster = test_support::run_program({"pdftoppm", "-r", "72", "-gray", "-aa", "no", "-aaVector", "no",
                                                 "-singlefile", pdf, prefix});
  ASSERT_TRUE(raster && raster->exit_code == 0);
  QImage printed(QString::fromStdString(prefix + ".pgm"));
  ASSERT_FALSE(printed.isNull());

  // Takes its size from the rasterised page, so the same loops can index both images.
  RasterDc expected(printed.width(), printed.height());
  testing::clear_white(expected);
  draw_page(expected);

  const auto dark_print = [&](int x, int y) { return qGray(printed.pixel(x, y)) < 128; };
  const auto dark_raster = [&](int x, int y) { return testing::pixel(expected, x, y) != rgb(255, 255, 255); };
  // Edges may fall one pixel apart; a pixel differs when no neighbour agrees.
  const auto near = [&](auto&& dark, int x, int y, bool want) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx;
        const int ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < printed.width() && ny < printed.height() && dark(nx, ny) == want) return true;
      }
    return false;
  };
  // Leave the text out of the shape comparison.
  for (int y = 0; y < 60; ++y)
    for (int x = 140; x < printed.width(); ++x) printed.setPixel(x, y, qRgb(255, 255, 255));
  int differ = 0;
  int inked = 0;
  for (int y = 0; y < printed.height(); ++y)
    for (int x = 0; x < printed.width(); ++x) {
      inked += dark_raster(x, y);
      // Both directions are needed. A thin line missing from the print still has white neighbours
      // in the reference and passes the first test, but the second finds no dark print pixel near
      // it.
      differ += !near(dark_raster, x, y, dark_print(x, y)) || !near(dark_print, x, y, dark_raster(x, y));
    }
  // The filled rectangle alone covers 100 x 60 = 6000 pixels, so the outlines must have left ink
  // as well.
  EXPECT_GT(inked, 6000);
  // Fewer than one in a hundred inked pixels may disagree: with 8000 inked, at most 79.
  EXPECT_LT(differ, inked / 100) << "differ " << differ << " of " << inked;
  EXPECT_LT(qGray(printed.pixel(70, 50)), 64);
  EXPECT_GT(qGray(printed.pixel(200, 175)), 192);  // inside the hollow ellipse
}

}  // namespace
}  // namespace platform
