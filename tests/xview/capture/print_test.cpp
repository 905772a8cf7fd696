// Printing the view to a PDF printer chosen through the scripted print
// dialog, read back by pdfinfo, pdfimages and pdftoppm.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <utility>

#include "lib3d/gl/gl_modelar.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "scene/bridge/cbusmdl.h"
#include "tests/support/scripted_prompter.h"
#include "tests/xview/capture/capture_view.h"

namespace {

using namespace capture_test;
namespace fs = std::filesystem;

constexpr double kMmPerInch = 25.4;

class PrintTest : public CaptureView {
 protected:
  PrintTest() {
    box({0, 0, 0}, 600, kRed);
    view.Redraw(0);
  }
  // Prints on a page of the width in pixels at 600 dpi; the pdfinfo text.
  std::string print_on(int page_pixels) {
    const double inches = page_pixels / 600.0;
    prompts.expect_printer(path("page.pdf"), 600, inches * kMmPerInch, inches * kMmPerInch);
    view.PrintViewImage(-1);
    return run_checked({"pdfinfo", path("page.pdf")});
  }
  // "<width> <height>" of the picture in the PDF.
  std::string picture_size() {
    const std::string list = run_checked({"pdfimages", "-list", path("page.pdf")});
    const std::size_t row = list.find("\n", list.find("-----"));
    std::istringstream in(list.substr(row + 1));
    std::string page, number, type, width, height;
    in >> page >> number >> type >> width >> height;
    return width + " " + height;
  }
  // The colour at (x, y) of the page drawn 100 pixels wide.
  Rgb page_pixel(int x, int y) {
    const std::string ppm = run_checked({"pdftoppm", "-scale-to-x", "100", "-scale-to-y", "100", path("page.pdf")});
    // "P6\n100 100\n255\n" and the rows.
    const std::size_t at = ppm.find("255\n") + 4 + 3 * (static_cast<std::size_t>(y) * 100 + x);
    if (at + 3 > ppm.size()) return {-1, -1, -1};
    return {static_cast<unsigned char>(ppm[at]), static_cast<unsigned char>(ppm[at + 1]),
            static_cast<unsigned char>(ppm[at + 2])};
  }

  // The box of a print that did not happen, answered.
  void expect_not_printed() {
    prompts.expect(platform::utf8_to_cp932("イメージの印刷"),
                   platform::utf8_to_cp932("印刷を始められませんでした。"), platform::kIdOk);
  }

  test_support::ScriptedPrompter prompts;
};

TEST_F(PrintTest, PageOf4800PixelsTakesAPictureOf4800By3600) {
  const std::string info = print_on(4800);
  EXPECT_NE(info.find("Title:           KOBU Image"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       576 x 576 pts"), std::string::npos) << info;
  EXPECT_EQ(picture_size(), "4800 3600");
  // The 4:3 picture fills the top of the square page; the rest stays blank.
  EXPECT_TRUE(reddish(page_pixel(50, 37)));
  EXPECT_TRUE(greenish(page_pixel(3, 3)));
  EXPECT_EQ(page_pixel(50, 90), (Rgb{255, 255, 255}));
}

TEST_F(PrintTest, PageOf6000PixelsStretchesAPictureOf5000By3750) {
  print_on(6000);
  EXPECT_EQ(picture_size(), "5000 3750");
  EXPECT_TRUE(reddish(page_pixel(50, 37)));
  EXPECT_TRUE(greenish(page_pixel(97, 3)));
  EXPECT_TRUE(greenish(page_pixel(3, 72)));
  EXPECT_EQ(page_pixel(50, 80), (Rgb{255, 255, 255}));
}

TEST_F(PrintTest, CancelPrintsNothing) {
  prompts.expect_printer("");
  view.PrintViewImage(-1);
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(PrintTest, KeyPPrintsTheViewOnWhite) {
  view.background_colour = 0x000000;
  const double inches = 2;
  prompts.expect_printer(path("page.pdf"), 600, inches * kMmPerInch, inches * kMmPerInch * 3 / 4);
  EXPECT_EQ(view.HandleKeyCommand('P'), 1);
  EXPECT_EQ(picture_size(), "1200 900");
  const Rgb corner = page_pixel(2, 2);
  EXPECT_GE(std::min({corner[0], corner[1], corner[2]}), 250);
  EXPECT_TRUE(reddish(page_pixel(50, 50)));
}

// A picture takes the print's background and gives the container the
// view's own back: a container still on a colour of its own has rendered
// nothing. The page of 500 mm would take a picture of 5000 x 3750.
TEST_F(PrintTest, APrinterThatCannotStartIsToldBeforeAnythingIsRendered) {
  sub_CO3duGLModelar* model = view.bridge->Modelar();
  ASSERT_NE(model, nullptr);
  const OfuColorValue mark{0.25f, 0.5f, 0.75f, 1.0f};
  model->SetBkColor(mark);
  prompts.expect_printer(path("no folder/page.pdf"), 600, 500, 500);
  expect_not_printed();
  view.PrintViewImage(0xFFFFFF);
  OfuColorValue after{};
  model->GetBkColor(after);
  EXPECT_EQ(std::vector<float>({after.r, after.g, after.b}), std::vector<float>({mark.r, mark.g, mark.b}));
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

// Without a camera there is no picture: the started document is ended
// with nothing on its page, and the print is told as not made.
TEST_F(PrintTest, APictureThatCannotBeRenderedEndsTheDocumentAndIsTold) {
  ViewProjection* camera = std::exchange(view.projection, nullptr);
  prompts.expect_printer(path("page.pdf"), 600, 50, 50);
  expect_not_printed();
  view.PrintViewImage(-1);
  view.projection = camera;
  EXPECT_NE(run_checked({"pdfinfo", path("page.pdf")}).find("Pages:           1"), std::string::npos);
  const std::string list = run_checked({"pdfimages", "-list", path("page.pdf")});
  EXPECT_EQ(list.find("\n", list.find("-----")) + 1, list.size()) << list;
}

}  // namespace
