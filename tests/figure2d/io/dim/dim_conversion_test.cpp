/*
 * Checks how dimensions are split out of a figure into a .DIM file on writing and joined to it
 * again on reading. A test typically builds a figure in memory with add_dimension and add_lines,
 * takes a snapshot of its columns and calls xtob_dimconv_write. It then looks at the .DIM through
 * the engine-wide record table, at the .MPW through a second figure, and at the original figure,
 * whose slots must be the same as before the write. At the plot scale of 0.001 the 100000 unit
 * dimension line becomes 100.0 in the .DIM.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/draw/add_elements.h"
#include "figure2d/io/dim/dim_file.h"
#include "figure2d/io/dim/dim_read.h"
#include "figure2d/io/dim/dim_record.h"
#include "figure2d/io/dim/dim_text.h"
#include "figure2d/io/dim/dim_write.h"
#include "figure2d/io/figure_files.h"
#include "figure2d/settings/named_commands.h"
#include "io_fixtures.h"
#include "open_figure.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kDimLayer = 3;

struct Segment {
  double x1, y1, x2, y2;
};

// The dimension line (0,0)-(100000,0) with link 7 and its text "100.00".
void add_dimension(FigureContext* ctx, int from = 0) {
  ctx->plot_scale = 0.001;
  ctx->gentenx = ctx->genteny = 0.0;
  xtob_set_text_font(ctx, 2, "Gothic");
  // The rounding test sets this to 1 after calling this helper, because a value set earlier would
  // be overwritten here.
  ctx->ank.res[2] = 0;
  // The start slot is passed negated: from = 2 goes in as -2 and adds to the run that begins at
  // slot 2, while 0 adds to the first run.
  const int line = xtob_set_line(ctx, nullptr, 0, -from, 0, 0, 100000, 0, kDimLayer, 2, 1, 1);
  const int text =
      xtob_set_text(ctx, nullptr, 0, -from, "100.00", 0, 50000, -1000, 2000, 3000, 500, 0, 0, 1, 4, 5, 2, 1);
  // The call returns the text slot once the pair is linked. ASSERT_EQ leaves only this helper, so
  // the calling test would still run on after a failure here.
  ASSERT_EQ(xtob_set_dimstring(ctx, nullptr, 0, 0, line, text, 1, 2, 0, 0, 0, 7), text);
}

void add_lines(FigureContext* ctx, const std::vector<Segment>& lines, int from = 0) {
  for (const Segment& s : lines) xtob_set_line(ctx, nullptr, 0, -from, s.x1, s.y1, s.x2, s.y2, kDimLayer, 1, 1, 1);
}

struct Store {
  std::vector<std::int32_t> columns[7];  // slots 0 to the end marker of a run
};

// Copies from slot 0 even when run is above 0, so a snapshot of a later run also covers the runs
// before it and shows a change in them.
Store snapshot(FigureContext* ctx, int run = 0) {
  Store s;
  const int end = find_end(ctx, run);
  for (int c = 0; c < 7; ++c) s.columns[c].assign(ctx->*kColumns[c], (ctx->*kColumns[c]) + end + 1);
  return s;
}

// Comparing whole vectors also compares their lengths, so a slot added to or removed from the run
// fails as surely as a changed value.
void expect_same_store(FigureContext* ctx, const Store& before, int run = 0) {
  const Store after = snapshot(ctx, run);
  for (int c = 0; c < 7; ++c) EXPECT_EQ(after.columns[c], before.columns[c]) << "column " << c + 1;
}

// The records of a written .DIM file.
DimTable& read_back(const std::filesystem::path& file) {
  // The table returned is shared by the whole engine, so a caller opens a DimTableSession before
  // calling and keeps it while using the records.
  EXPECT_TRUE(read_dim_file(file.string().c_str()));
  return engine_dim_table();
}

// Lines in the written .MPW, as "x1,y1,x2,y2".
std::vector<std::string> mpw_lines(const std::filesystem::path& file) {
  OpenFigure fig;
  EXPECT_EQ(xtob_read(fig.get(), file.string().c_str(), 0), 1);
  // The strings hold the stored integers with no plot scale applied, so they can be compared
  // directly with the coordinates given to add_lines.
  std::vector<std::string> lines;
  for (int s = 0; slot_code(fig.get(), s) != kEndCode; ++s)
    if (code_kind(slot_code(fig.get(), s)) == kKindLine)
      lines.push_back(std::to_string(fig->c4[s]) + "," + std::to_string(fig->c5[s]) + "," +
                      std::to_string(fig->c6[s]) + "," + std::to_string(fig->c7[s]));
  return lines;
}

}  // namespace

TEST(DimConversion, OneDimensionGivesTheGoldenFileAndLeavesTheFigure) {
  test_support::TempDir dir;
  OpenFigure fig;
  add_dimension(fig.get());
  // The first two lines start 1 unit from the ends of the dimension line and are taken as its
  // extension lines. The third belongs to no dimension and must be the one line left in the .MPW.
  add_lines(fig.get(), {{0, 1, 0, 50000}, {100000, 1, 100000, 50000}, {5, 5, 900, 900}});
  xtob_set_layer_name(fig.get(), kDimLayer, "DIMS");
  const Store before = snapshot(fig.get());
  const std::string path = (dir.path() / "plan.mpw").string();
  ASSERT_EQ(xtob_dimconv_write(fig.get(), path.c_str(), 0), 1);
  expect_same_store(fig.get(), before);
  EXPECT_EQ(file_bytes(dir.path() / "plan.DIM"), file_bytes(KOBU_TEST_DATA_DIR "/figure2d/dim/one_record.dim"));
  EXPECT_EQ(mpw_lines(dir.path() / "plan.MPW"), std::vector<std::string>{"5,5,900,900"});
  EXPECT_NE(file_bytes(dir.path() / "plan.LAY").find("DIMS"), std::string::npos);

  // Reading the pair rebuilds the dimension next to the rest of the figure.
  OpenFigure back;
  ASSERT_EQ(xtob_dimconv_read(back.get(), path.c_str(), 0), 1);
  EXPECT_EQ(back->control_text_read, 1);
  ASSERT_NE(back->layer_names[kDimLayer], nullptr);
  EXPECT_STREQ(back->layer_names[kDimLayer], "DIMS");
  int texts = 0, lines = 0, linked = 0;
  for (int s = 0; slot_code(back.get(), s) != kEndCode; ++s) {
    const int kind = code_kind(slot_code(back.get(), s));
    if (kind == kKindAnk && (back->c1[s] & 0xFF) == kDimLayer) {
      char chars[32];
      xtob_getchar(back.get(), s, chars, sizeof chars);
      EXPECT_STREQ(chars, "100.00");
      ++texts;
    }
    if (kind == kKindLine) ++lines;
    // The upper 16 bits of c3 hold a line's link number. The cast to unsigned keeps the sign bit
    // from being spread by the shift.
    if (kind == kKindLine && (static_cast<std::uint32_t>(back->c3[s]) >> 16) != 0) ++linked;
  }
  EXPECT_EQ(texts, 1);
  // Four lines are the dimension line, its two rebuilt extension lines and the free line from the
  // .MPW. Of these, just the dimension line carries the link.
  EXPECT_EQ(lines, 4);
  EXPECT_EQ(linked, 1);
}

// In dimflag, 8 stands for a missing first extension line and 16 for a missing second one, on top
// of a constant 32: 56 = 32 + 8 + 16 means neither was found. The cases bracket the limits: a
// start 1 unit away counts and 2 units does not, 85 degrees counts and 80 does not. In the two
// downward cases, the line that comes first in the store settles the side, and the one on the
// other side stays in the .MPW.
TEST(DimConversion, ExtensionLinesAndMarksAreFoundByGeometry) {
  const struct {
    const char* name;
    std::vector<Segment> lines;
    double arc_x;  // centre x of a circle of radius 500 on the dimension layer, or -1
    int dimflag, arrowstyle1, arrowstyle2;
    double arrow;
    size_t lines_left;  // lines of the .MPW
  } cases[] = {
      {"both", {{0, 1, 0, 50000}, {100000, 1, 100000, 50000}}, -1, 32, 0, 0, 100.0, 0},
      {"downward second", {{0, 1, 0, 50000}, {100000, -1, 100000, -50000}}, -1, 48, 0, 0, 100.0, 1},
      {"downward first in order", {{100000, -1, 100000, -50000}, {0, 1, 0, 50000}}, -1, 40, 0, 0, 100.0, 1},
      {"exactly 2 units away", {{0, 2, 0, 50000}}, -1, 56, 0, 0, 100.0, 1},
      {"80 degrees", {{0, 1, 8682, 49240}}, -1, 56, 0, 0, 100.0, 1},
      {"85 degrees", {{0, 1, 4358, 49810}}, -1, 48, 0, 0, 100.0, 0},
      {"circle at the start", {}, 0, 56, 3, 0, 1.0, 0},
      {"circle at the end", {}, 100001, 56, 0, 3, 1.0, 0},
  };
  for (const auto& c : cases) {
    test_support::TempDir dir;
    OpenFigure fig;
    add_dimension(fig.get());
    add_lines(fig.get(), c.lines);
    // A circle of radius 500 is taken as a mark, giving arrow style 3 and a size of 2 x 500 x
    // 0.001 = 1.0. The centre at 100001 shows that 1 unit off the end still matches. Without a
    // circle the arrow fields are expected to be 100.0.
    if (c.arc_x >= 0) xtob_set_arc(fig.get(), nullptr, 0, 0, c.arc_x, 0, 500, 0, 360, kDimLayer, 1, 1, 1);
    const Store before = snapshot(fig.get());
    const std::string path = (dir.path() / "d.mpw").string();
    ASSERT_EQ(xtob_dimconv_write(fig.get(), path.c_str(), 0), 1) << c.name;
    expect_same_store(fig.get(), before);
    DimTableSession session;
    DimTable& t = read_back(dir.path() / "d.DIM");
    ASSERT_EQ(t.count(), 1) << c.name;
    EXPECT_EQ(t[0].line.dimflag, c.dimflag) << c.name;
    EXPECT_EQ(t[0].line.arrowstyle1, c.arrowstyle1) << c.name;
    EXPECT_EQ(t[0].line.arrowstyle2, c.arrowstyle2) << c.name;
    EXPECT_EQ(t[0].line.arrow1x, c.arrow) << c.name;
    EXPECT_EQ(t[0].line.arrow2y, c.arrow) << c.name;
    EXPECT_EQ(t[0].line.xdim2, 100.0) << c.name;
    EXPECT_EQ(mpw_lines(dir.path() / "d.MPW").size(), c.lines_left) << c.name;
  }
}

// The line and the text share link 9, but the text is of the kanji kind, not the ANK kind that
// add_dimension's text has. No pair is formed, so the line stays in the .MPW, and the .DIM is
// still created.
TEST(DimConversion, UnpairedLinksAndDoubleByteTextsStayInTheFigure) {
  test_support::TempDir dir;
  OpenFigure fig;
  fig->ank.res[1] = 1;
  const int line = xtob_set_line(fig.get(), nullptr, 0, 0, 0, 0, 1000, 0, 1, 1, 1, 1);
  xtob_set_link_attribute(fig.get(), line, 9, 0, 0, 0, 0, 0, 0);
  const int kanji = xtob_set_text(fig.get(), nullptr, 0, 0, "\x82\xA0", 0, 0, 0, 100, 100, 0, 0, 0, 0, 1, 1, 1, 1);
  // Guards the premise: if the two bytes were stored as an ANK text, the test would exercise an
  // ordinary pair.
  ASSERT_EQ(code_kind(slot_code(fig.get(), kanji)), kKindKanji);
  xtob_set_link_attribute(fig.get(), kanji, 9, 0, 0, 0, 0, 0, 0);
  const std::string path = (dir.path() / "u.mpw").string();
  ASSERT_EQ(xtob_dimconv_write(fig.get(), path.c_str(), 0), 1);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "u.DIM"));
  EXPECT_EQ(file_bytes(dir.path() / "u.DIM"), "");
  EXPECT_EQ(mpw_lines(dir.path() / "u.MPW").size(), 1u);
}

TEST(DimConversion, RoundingOffWritesNoDecimals) {
  test_support::TempDir dir;
  OpenFigure fig;
  add_dimension(fig.get());
  int text = -1;
  for (int s = 0; slot_code(fig.get(), s) != kEndCode; ++s)
    if (code_kind(slot_code(fig.get(), s)) == kKindAnk) text = s;
  // The -1 leaves link 7 in place, as the single record read back below shows. The 2 and the 5 are
  // rounding settings stored while rounding is off, and neither may reach the record.
  xtob_set_link_attribute(fig.get(), text, -1, 0, 0, 0, 2, 0, 5);
  fig->ank.res[2] = 1;
  ASSERT_EQ(xtob_dimconv_write(fig.get(), (dir.path() / "r.mpw").string().c_str(), 0), 1);
  DimTableSession session;
  DimTable& t = read_back(dir.path() / "r.DIM");
  ASSERT_EQ(t.count(), 1);
  EXPECT_EQ(t[0].text.nodec, 0);
  EXPECT_EQ(t[0].text.round, 0);
  EXPECT_EQ(t[0].text.marume_type, 0);
  EXPECT_EQ(t[0].text.haba, 0.0);  // output at the font's own widths
  // The text height 3000 times the plot scale 0.001.
  EXPECT_EQ(t[0].text.takasa, 3.0);
}

TEST(DimConversion, FailedWritesLeaveNoFilesAndTheFigureWhole) {
  test_support::TempDir dir;
  OpenFigure fig;
  add_dimension(fig.get());
  // With a layer name set, a successful write also makes a .LAY file, so the file count further
  // down covers a stray .LAY too.
  xtob_set_layer_name(fig.get(), kDimLayer, "DIMS");
  const Store before = snapshot(fig.get());
  // No folder: nothing can be created.
  EXPECT_EQ(xtob_dimconv_write(fig.get(), (dir.path() / "missing" / "a.mpw").string().c_str(), 0), 0);
  expect_same_store(fig.get(), before);
  // The .MPW cannot be written: the .DIM is not left behind.
  std::filesystem::create_directory(dir.path() / "b.MPW");
  EXPECT_EQ(xtob_dimconv_write(fig.get(), (dir.path() / "b.mpw").string().c_str(), 0), 0);
  expect_same_store(fig.get(), before);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "b.DIM"));
  // The single entry is the b.MPW directory itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  // Reading a pair without its figure fails; without its .DIM it succeeds.
  OpenFigure other;
  EXPECT_EQ(xtob_dimconv_read(other.get(), (dir.path() / "none.mpw").string().c_str(), 0), 0);
  ASSERT_EQ(xtob_write(fig.get(), (dir.path() / "c.MPW").string().c_str(), 0, -1.0), 1);
  // The .dim name given here leads the reader to c.MPW. A missing .DIM just means that there are
  // no dimensions to add, whereas a null handle gives 0.
  EXPECT_EQ(riru_dimconv_read(other.handle(), (dir.path() / "c.dim").string().c_str(), 0), 1);
  EXPECT_EQ(riru_dimconv_read(nullptr, (dir.path() / "c.dim").string().c_str(), 0), 0);
}

TEST(DimConversion, OnlyTheRunFromTheStartSlotIsSplitAndWritten) {
  test_support::TempDir dir;
  OpenFigure fig;
  // Slot 0 holds a line and slot 1 ends the first run. Slot 2 is the end marker of an empty second
  // run, which the helpers then fill.
  lay_codes(fig.get(), {kLine, kEnd, kEnd});
  add_dimension(fig.get(), 2);
  add_lines(fig.get(), {{0, 1, 0, 50000}, {7, 7, 70, 70}}, 2);
  // The first run's end marker must still be in slot 1, or the additions went into the wrong run.
  ASSERT_EQ(slot_code(fig.get(), 1), kEndCode);
  const Store before = snapshot(fig.get(), 2);
  ASSERT_EQ(xtob_dimconv_write(fig.get(), (dir.path() / "s.mpw").string().c_str(), 2), 1);
  expect_same_store(fig.get(), before, 2);
  // Neither the line in slot 0 nor the extension line, which went to the .DIM, may appear here.
  EXPECT_EQ(mpw_lines(dir.path() / "s.MPW"), std::vector<std::string>{"7,7,70,70"});
  DimTableSession session;
  DimTable& t = read_back(dir.path() / "s.DIM");
  ASSERT_EQ(t.count(), 1);
  // 48 = 32 + 16: the extension line at the start was found, and there is none at the far end.
  EXPECT_EQ(t[0].line.dimflag, 48);
}
