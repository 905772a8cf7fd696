// The block chart printed into a PDF and put on the clipboard; the PDF is
// read back with poppler's tools.
#include <gtest/gtest.h>

#include <QImage>

#include "common/draw/desktop.h"
#include "panels/tree/chart_print.h"
#include "scene/tree/xtrunk.h"
#include "tests/panels/panel_fixture.h"
#include "tests/support/run_program.h"

namespace {

using panels_test::sj;

// The tests name chart.pdf as the printer's output before they start a chart, then look at the
// finished file and at the clipboard.
class ChartPrintTest : public panels_test::PanelTest {
 protected:
  std::string pdf() const { return (temp.path() / "chart.pdf").string(); }
  // Returns -1 when pdfinfo can't run, fails or prints no page count, so a missing PDF shows up as
  // a wrong number rather than an exception.
  int pages() {
    const auto info = test_support::run_program({"pdfinfo", pdf()});
    if (!info || info->exit_code != 0) return -1;
    const auto at = info->out.find("Pages:");
    // Six is the length of "Pages:"; stoi skips the blanks that follow and stops at the line end.
    return at == std::string::npos ? -1 : std::stoi(info->out.substr(at + 6));
  }
  // The first page in grey at 10 pixels a millimetre.
  QImage first_page() {
    // With -singlefile, pdftoppm adds no page number to the prefix, only the ending .pgm for a
    // grey image. An inch is 25.4 mm, so 254 dots an inch make 10 pixels a millimetre.
    const std::string prefix = (temp.path() / "page").string();
    const auto raster = test_support::run_program(
        {"pdftoppm", "-r", "254", "-gray", "-f", "1", "-l", "1", "-singlefile", pdf(), prefix});
    // A failure here does not stop the test. The caller gets a null image and has to check for it
    // before reading pixels.
    EXPECT_TRUE(raster && raster->exit_code == 0);
    return QImage(QString::fromStdString(prefix + ".pgm"));
  }
  // A failed read looks the same as an empty clipboard, so tests compare with text they expect to
  // find.
  std::string clipboard() {
    std::string text;
    return view.ReadClipboardText(text, 0) ? text : std::string();
  }
};

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST_F(ChartPrintTest, SixtyOneRowsPrintOnTwoPagesAndReachTheClipboard) {
  view.GetTrunk(0)->SetAttribute("#name", "site", nullptr);
  for (int i = 0; i < 61; ++i) cube(i * 200.0, 0, 0, 100, {{"price", "2"}});
  // The answers to dialogs are queued before the call that will ask for them.
  prompts.expect_printer(pdf(), 300, 210, 297);
  // The last argument chooses the outputs: 3 prints and fills the clipboard, 1 only prints. The
  // result is the number of rows, here 61 over two pages.
  EXPECT_EQ(tree::make_block_chart(view, *view.GetTrunk(0), {"price"}, 3), 61);
  EXPECT_EQ(pages(), 2);
  const std::string text = clipboard();
  EXPECT_EQ(count_of(text, "[site]\r\n"), 2);
  EXPECT_EQ(count_of(text, sj("通し番号") + "\tprice\t\r\n"), 2);
  EXPECT_EQ(count_of(text, sj("合計")), 1);
}

TEST_F(ChartPrintTest, TheTablesLeftEdgeStandsTwentyMillimetresFromThePaperEdge) {
  cube(0, 0, 0, 100, {{"price", "2"}});
  cube(200, 0, 0, 100, {{"price", "3"}});
  // Known text put there first shows whether the chart touches the clipboard.
  clipboard_put_text("kept", 0);
  prompts.expect_printer(pdf(), 300, 210, 297);
  EXPECT_EQ(tree::make_block_chart(view, *view.GetTrunk(0), {"price"}, 1), 2);
  ASSERT_EQ(pages(), 1);
  const QImage page = first_page();
  ASSERT_FALSE(page.isNull());
  auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
  // The table runs from 17.4 mm down to 29.4 mm (header and two rows).
  bool edge = false;
  // At 10 pixels a millimetre x = 200 is 20 mm and y = 250 is 25 mm, a height inside the table.
  // Two pixels on either side allow for how the line falls on the raster.
  for (int x = 198; x <= 202; ++x) edge = edge || dark(x, 250);
  EXPECT_TRUE(edge) << "the left edge at 20 mm";
  // The strip from 15 to 19 mm must be blank. It stops short of the edge so that the thickness of
  // the line doesn't count.
  for (int x = 150; x < 190; ++x) EXPECT_FALSE(dark(x, 250)) << x;
  // The same columns at 250 mm show that the vertical line ends with the table and does not run
  // down the page.
  for (int x = 198; x <= 202; ++x) EXPECT_FALSE(dark(x, 2500)) << "nothing far below the table";
  EXPECT_EQ(clipboard(), "kept") << "printing only";
}

TEST_F(ChartPrintTest, OnlySystemKeysQualifyNothingAndNothingIsMade) {
  cube(0, 0, 0, 100, {{"#name", "n"}, {"price", "2"}});
  clipboard_put_text("kept", 0);
  // A message takes the place of the print dialog, so no printer is queued here.
  prompts.expect(sj("印刷"), sj("適合するオブジェクトは有りませんでした。"), platform::kIdOk);
  EXPECT_EQ(tree::make_block_chart(view, *view.GetTrunk(0), {"#name", "#id"}, 3), 0);
  EXPECT_EQ(clipboard(), "kept");
}

TEST_F(ChartPrintTest, ACancelledPrintStillGivesTheClipboardText) {
  cube(0, 0, 0, 100, {{"price", "1.5"}});
  cube(0, 0, 0, 100, {{"price", "2"}});
  // An empty path plays the cancelled print dialog. The chart is built all the same, so both rows
  // are counted and their total 1.5 + 2 = 3.5 reaches the clipboard.
  prompts.expect_printer("");
  EXPECT_EQ(tree::make_block_chart(view, *view.GetTrunk(0), {"price"}, 3), 2);
  EXPECT_NE(clipboard().find(sj("合計") + "\t3.5\t\r\n"), std::string::npos);
}

TEST_F(ChartPrintTest, APrinterThatCannotStartStillGivesTheClipboardText) {
  cube(0, 0, 0, 100, {{"price", "3"}});
  // The folders above the PDF don't exist, so the print job can't be started.
  prompts.expect_printer((temp.path() / "missing" / "folder" / "chart.pdf").string(), 300, 210, 297);
  // The error is shown and answered, then the work goes on: the result is still the row count, not
  // a failure value.
  prompts.expect("", "Start Doc Error !", platform::kIdOk);
  EXPECT_EQ(tree::make_block_chart(view, *view.GetTrunk(0), {"price"}, 3), 1);
  EXPECT_NE(clipboard().find(sj("合計") + "\t3\t\r\n"), std::string::npos);
}

}  // namespace
