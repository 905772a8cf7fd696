/*
 * Tests the clipboard side of the figure engine: the private block that a copy writes and a paste
 * reads back, the texts as plain lines, and the drawing as a Windows metafile. The clipboard tests
 * share a fixture with an in-memory clipboard, so they can read raw bytes after a copy or plant
 * damaged ones before a paste. Drawings go through the external wmf2svg program, and the tests
 * search the SVG it returns for shapes. The last test builds a metafile directly and needs no
 * clipboard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/io/clipboard_picture.h"
#include "figure2d/io/figure_clipboard.h"
#include "figure2d/core/mpw_header.h"
#include "figure2d/text/text_layout.h"
#include "open_figure.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dc/metafile_dc.h"
#include "platform/dc/wmf_export.h"
#include "platform/window/registered_names.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test gets a fresh memory store. The store in place before it is kept in previous_ and put
// back in TearDown, so nothing carries over from one test to the next.
class FigureClipboard : public testing::Test {
 protected:
  void SetUp() override { previous_ = platform::set_clipboard_store(platform::make_memory_clipboard_store()); }
  void TearDown() override { platform::set_clipboard_store(std::move(previous_)); }

  // The result is empty both when the clipboard does not open and when the format is not there, so
  // check the size before reading at a fixed offset. The block is unlocked but not freed here.
  static std::vector<unsigned char> taken(unsigned format) {
    std::vector<unsigned char> bytes;
    if (!platform::clipboard_open()) return bytes;
    if (platform::MemHandle block = platform::clipboard_get_data(format)) {
      const auto* data = static_cast<const unsigned char*>(platform::mem_lock(block));
      bytes.assign(data, data + platform::mem_size(block));
      platform::mem_unlock(block);
    }
    platform::clipboard_close();
    return bytes;
  }
  // Replaces the private block by the given bytes.
  static void put_block(unsigned format, const std::vector<unsigned char>& bytes) {
    platform::MemHandle block = platform::mem_alloc(platform::kMemMoveable, bytes.size());
    std::memcpy(platform::mem_lock(block), bytes.data(), bytes.size());
    platform::mem_unlock(block);
    ASSERT_TRUE(platform::clipboard_open());
    platform::clipboard_empty();
    ASSERT_TRUE(platform::clipboard_set_data(format, block));
    platform::clipboard_close();
  }

 private:
  std::unique_ptr<platform::ClipboardStore> previous_;
};

// wmf2svg needs its base fonts, each from its own file; this font map lends
// it the DejaVu faces when the Type 1 fonts it looks for are not installed.
std::optional<std::string> wmf_to_svg(const std::vector<std::uint8_t>& wmf) {
  test_support::TempDir dir;
  const std::string fonts = "/usr/share/fonts/truetype/dejavu/DejaVu";
  const char* faces[][2] = {{"Times-Roman", "Serif"},          {"Times-Italic", "Serif-Italic"},
                            {"Times-Bold", "Serif-Bold"},      {"Times-BoldItalic", "Serif-BoldItalic"},
                            {"Helvetica", "Sans"},             {"Helvetica-Oblique", "Sans-Oblique"},
                            {"Helvetica-Bold", "Sans-Bold"},   {"Helvetica-BoldOblique", "Sans-BoldOblique"},
                            {"Courier", "SansMono"},           {"Courier-Oblique", "SansMono-Oblique"},
                            {"Courier-Bold", "SansMono-Bold"}, {"Courier-BoldOblique", "SansMono-BoldOblique"},
                            {"Symbol", "Sans"}};
  std::string map;
  // One entry reads "/Times-Roman (/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf) ;" and ends
  // the line.
  for (const auto& face : faces) map += std::string("/") + face[0] + " (" + fonts + face[1] + ".ttf) ;\n";
  const auto map_path = dir.write("Fontmap", map);
  const auto wmf_path = dir.write("picture.wmf", std::string(wmf.begin(), wmf.end()));
  const auto svg_path = dir.path() / "picture.svg";
  const auto run = test_support::run_program(
      {"wmf2svg", "--wmf-gs-fontmap=" + map_path.string(), "-o", svg_path.string(), wmf_path.string()});
  if (!run || run->exit_code != 0) return std::nullopt;
  std::ifstream in(svg_path);
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

// Reads the slot count from the block's header. memcpy is used because the bytes need not be
// aligned for a double; the block must reach past the value, which is not checked here.
double value_143(const std::vector<unsigned char>& block) {
  double v;
  std::memcpy(&v, block.data() + 8 * kHeaderCountValue, 8);
  return v;
}

int add_text(FigureContext* ctx, const char* text, double x, double y) {
  const int slot = xtob_yoyaku(ctx, -1, 4);
  return write_text_element(ctx, slot, kKindAnk, 1, 1, 1, 1, x, y, 100, 200, 0, 0, 0, 0, text, 0);
}

}  // namespace

TEST_F(FigureClipboard, EmptyFigureAndStartsOutsideTheFigure) {
  OpenFigure fig;
  EXPECT_EQ(xtob_cboard_copy(fig.get(), 0), 1);
  const auto block = taken(static_cast<unsigned>(fig->clipboard_format));
  // 4096 header bytes and one slot of seven 4-byte columns make 4124. That slot is the end marker,
  // so an empty figure counts 1, not 0.
  ASSERT_EQ(block.size(), 4124u);
  EXPECT_EQ(value_143(block), 1.0);
  EXPECT_EQ(xtob_cboard_copy(fig.get(), 5), 0);  // above the end marker
  EXPECT_EQ(xtob_cboard_copy(fig.get(), -1), 0);
  EXPECT_EQ(xtob_cboard_copy(fig.get(), fig->mat + 1), 0);
}

TEST_F(FigureClipboard, CopyThenPasteRoundTrips) {
  OpenFigure fig;
  xtob_line_set(fig.get(), 0, 0, 0, 5000, 3000);
  ASSERT_GT(xtob_en_set(fig.get(), -1, 2500, 1500, 1000, 0, 90), 0);
  add_text(fig.get(), "PLAN", 100, 100);
  fig->dwxmax = 640;
  const int end = find_end(fig.get(), 0);
  ASSERT_EQ(xtob_cboard_copy(fig.get(), 0), 1);

  OpenFigure back;
  const int old_end = back->end_index;
  ASSERT_EQ(xtob_cboard_paste(back.get(), 0), 1);
  for (int s = 0; s <= end; ++s)
    for (int c = 0; c < 7; ++c) ASSERT_EQ((back.get()->*kColumns[c])[s], (fig.get()->*kColumns[c])[s]) << s << c;
  EXPECT_EQ(back->c1[end + 1], kEndMarker);
  // The paste leaves end_index alone, so the new end has to be looked up with find_end.
  EXPECT_EQ(back->end_index, old_end);
  EXPECT_EQ(find_end(back.get(), 0), end);
  // The height follows from the copied width: 640 * 0.625 = 400.
  EXPECT_EQ(back->dwymax, 400);
}

TEST_F(FigureClipboard, PasteRefusesBlocksThatDoNotHoldTheirCount) {
  OpenFigure fig;
  xtob_line_set(fig.get(), 0, 0, 0, 10, 10);
  ASSERT_EQ(xtob_cboard_copy(fig.get(), 0), 1);
  const unsigned format = static_cast<unsigned>(fig->clipboard_format);
  const auto good = taken(format);
  // A line and its end marker take two slots, so the good block has 4096 + 2 * 28 = 4152 bytes. A
  // count of 3 would need 4180, and 4100 bytes do not hold even one slot.
  const struct {
    const char* what;
    double count;
    std::size_t size;
  } cases[] = {
      {"claims more", 3, good.size()},
      {"claims far more", 1e9, good.size()},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), good.size()},
      {"zero", 0, good.size()},
      {"short block", 2, 4100},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> bad(good.begin(), good.begin() + static_cast<long>(c.size));
    std::memcpy(bad.data() + 8 * kHeaderCountValue, &c.count, 8);
    put_block(format, bad);
    OpenFigure target;
    // A known code in slot 0 shows whether a refused paste wrote anything before it gave up.
    target->c1[0] = kLine;
    EXPECT_EQ(xtob_cboard_paste(target.get(), 0), 0) << c.what;
    EXPECT_EQ(target->c1[0], kLine) << c.what;
  }
  OpenFigure target;
  EXPECT_EQ(xtob_cboard_paste(target.get(), target->max), 0);
}

TEST_F(FigureClipboard, PictureSizeFollowsTheScales) {
  OpenFigure fig;
  fig->plot_scale = 0.001;
  fig->print_scale = 100;
  // The sizes include a margin of 1 mm on paper at both sides. One unit is 0.001 / 100 = 0.00001
  // mm, so a margin is 100,000 units and the width is 1,000,000 + 200,000 + 1 = 1,200,001 units,
  // or 12.00001 mm.
  PictureSize size = picture_size(fig.get(), 0, 0, 1'000'000, 1'000'000);
  EXPECT_EQ(size.xmin, -100'000);
  EXPECT_DOUBLE_EQ(size.width_mm, 12.00001);
  size = picture_size(fig.get(), 0, 0, 40'000'000, 10);
  // With margins the box would be 402.00001 mm wide, so it is held at 320 mm. That is 32,000,000
  // units, and since both ends count, xmax lies 31,999,999 above xmin.
  EXPECT_EQ(size.width_mm, 320);
  EXPECT_EQ(size.xmax, size.xmin + 31'999'999);
  fig->meta_dpi = 2540;
  fig->print_scale = 1;
  // Now 1 mm is 1000 units, so the box with margins has 97,999 + 2000 + 1 = 100,000 units, or 100
  // mm. At 2540 dots per inch that is 10,000 dots.
  size = picture_size(fig.get(), 0, 0, 100'000 - 1 - 2000, 10);
  EXPECT_EQ(size.x_ext, 10'000);
}

TEST_F(FigureClipboard, TextsInRowsAndColumns) {
  OpenFigure fig;
  add_text(fig.get(), "B", 5000, 1000);
  add_text(fig.get(), "A", 0, 1000);
  add_text(fig.get(), "C", 0, 3000);
  // B is stored before A but lies to its right, so the order must come from the positions, not the
  // slots. With paste_tab set, texts at the same y share a line, parted by a tab.
  fig->paste_tab = 0;
  EXPECT_EQ(figure_texts_as_rows(fig.get(), 0), "A\r\nB\r\nC\r\n");
  fig->paste_tab = 1;
  EXPECT_EQ(figure_texts_as_rows(fig.get(), 0), "A\tB\r\nC\r\n");
  // Eight characters and the closing NUL, which goes to the clipboard too; the expected string
  // below is given length 9 to include it.
  EXPECT_EQ(texts_to_clipboard(fig.get(), 0), 9);
  const auto text = taken(platform::kClipText);
  EXPECT_EQ(std::string(text.begin(), text.end()), std::string("A\tB\r\nC\r\n", 9));

  OpenFigure none;
  EXPECT_EQ(figure_texts_as_rows(none.get(), 0), "");
  EXPECT_EQ(texts_to_clipboard(none.get(), 0), 0);
}

// The picture reaches the clipboard as a metafile and as Windows-metafile
// bytes that an independent reader turns into an SVG drawing.
TEST_F(FigureClipboard, PictureReadsInWmf2svg) {
  OpenFigure fig;
  xtob_line_set(fig.get(), 0, 0, 0, 50'000, 30'000);
  // Equal angles give a full circle, so an ellipse is expected in the SVG.
  ASSERT_GT(xtob_en_set(fig.get(), -1, 25'000, 15'000, 10'000, 0, 0), 0);
  ASSERT_EQ(xtob_cboard_copy(fig.get(), 0), 1);
  const auto head = taken(platform::kClipMetafilePicture);
  ASSERT_EQ(head.size(), sizeof(platform::MetafilePicture));
  platform::MetafilePicture picture;
  std::memcpy(&picture, head.data(), sizeof picture);
  EXPECT_EQ(picture.map_mode, 8);
  EXPECT_GT(picture.x_ext, 0);

  const auto wmf = taken(platform::register_name("image/x-wmf"));
  ASSERT_GT(wmf.size(), 40u);
  const auto svg = wmf_to_svg(std::vector<std::uint8_t>(wmf.begin(), wmf.end()));
  ASSERT_TRUE(svg);
  for (const char* element : {"<line", "<ellipse"})
    EXPECT_NE(svg->find(element), std::string::npos) << element << "\n" << svg->substr(0, 2000);
}

TEST(WmfExport, ShapesAndTextReadInWmf2svg) {
  platform::MetafileDc dc;
  dc.set_map_mode(platform::kMapAnisotropic);
  dc.set_window_ext(1000, 1000);
  dc.set_viewport_ext(100, 100);
  platform::GdiHandle pen = platform::create_pen_ext(platform::kPenSolid, 3, 0x0000FF);
  dc.select_object(pen);
  dc.move_to(10, 10);
  dc.line_to(900, 900);
  dc.ellipse(100, 100, 300, 300);
  const platform::DcPoint triangle[] = {{500, 100}, {700, 100}, {600, 300}};
  dc.polygon(triangle, 3);
  dc.text_out(100, 800, "KOBU");
  // In GDI an object must not be deleted while it is selected, so a stock pen takes its place
  // first.
  dc.select_object(platform::stock_object(platform::kStockBlackPen));
  platform::delete_object(pen);
  const auto bytes = platform::wmf_bytes(*dc.close(), platform::WmfBounds{0, 0, 1000, 1000, 1440});
  ASSERT_TRUE(bytes);
  const auto svg = wmf_to_svg(*bytes);
  ASSERT_TRUE(svg);
  for (const char* element : {"<line", "<ellipse", "<polygon", "KOBU"})
    EXPECT_NE(svg->find(element), std::string::npos) << element << "\n" << svg->substr(0, 3000);

  // A record cut short gives no bytes at all.
  platform::Metafile line;
  line.add(platform::MetaOp::kLineTo, {1, 2});
  std::vector<std::uint8_t> cut = line.bytes();
  // Drops the last 16-bit word, so the record ends before its second parameter.
  cut.resize(cut.size() - 2);
  EXPECT_FALSE(platform::wmf_bytes(platform::Metafile(cut)));
}
