/*
 * Checks the .DIM format and the building of figure elements from its records. The format tests
 * write a record to text and read it back, or feed single lines to the parser, and then compare
 * fields. The build tests put one record into the engine-wide table, call dim_build_elements and
 * look at the slots it filled. All of them share that one table, so each use restarts it, and a
 * reference from an earlier use sees the new contents.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/text/free_swap.h"
#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/io/dim/dim_fields.h"
#include "figure2d/io/dim/dim_file.h"
#include "figure2d/io/dim/dim_read.h"
#include "figure2d/io/dim/dim_record.h"
#include "figure2d/text/line_tokens.h"
#include "io_fixtures.h"
#include "open_figure.h"
#include "tests/support/temp_dir.h"

namespace {

// Reads the lines into a fresh engine-wide table.
DimTable& parse(const std::vector<std::string>& lines) {
  DimTable& table = engine_dim_table();
  table.start(DimTable::kGrowStep);
  DimParseState state;
  // Brackets opened by one line govern the lines after it, so one state must serve the whole loop.
  for (std::string line : lines) {
    // The loop takes each line by value because trim_token needs a writable buffer. The parser
    // then gets c_str(), which ends at the first null character whatever size the string still
    // reports.
    trim_token(line.data());
    dim_read_line(line.c_str(), state);
  }
  return table;
}

// The real values have at most six decimals, the number written to the file, so they can be
// compared exactly after a round trip. The text and font pointers stay null for the caller to set.
DimRecord full_record() {
  DimRecord r{};
  r.line = {1, 2, 3, 1, 4, 56, 3, 0, 1, 1, 51, 0.5, 1.25, -2.5, 1, 10.0, -20.0, 30.5, -40.25, 1.5, 2.5,
            {5.0, 6.0, 7.0, 8.0}, {9.0, 10.0, 11.0, 12.0}, 0.75, 0.8, 1.75, 1.8};
  r.text.layer = 7, r.text.color = 8, r.text.ltype = 2, r.text.width = 1, r.text.group = 300;
  r.text.x = 12.125, r.text.y = -3.5, r.text.takasa = 3.0, r.text.haba = 2.0, r.text.kankaku = 0.25;
  r.text.kaiten = 90.0, r.text.katamuki = 15.0, r.text.genten = 9, r.text.nodec = -2, r.text.unit = 2;
  r.text.delzero = 1, r.text.round = 1, r.text.marume_type = 2, r.text.dgdisp = 1, r.text.value = 123.456789;
  r.text.italic = r.text.bold = r.text.strikeout = 0;
  return r;
}

}  // namespace

TEST(DimFile, WrittenRecordReadsBackFieldForField) {
  DimRecord r = full_record();
  // Quotes, the cut marker and a trail byte 0x5E ("^") must survive.
  const std::string text = "a\"b}\"__^^__c \x81\x5E__^22^__";
  // The record only borrows these pointers, so the string must outlive each use of r.
  r.text.text = const_cast<char*>(text.c_str());
  r.text.font = const_cast<char*>("MS Mincho");
  std::string bytes;
  dim_write_record(bytes, r);
  size_t lines = 0;
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 72u);
  // The first line feed directly follows the first carriage return, so no bare line feed comes
  // before it.
  EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
  EXPECT_NE(bytes.find("\t\tkaiten=90.000000\r\n"), std::string::npos);

  test_support::TempDir dir;
  // Two copies are written and the second is checked, so anything the first record leaves behind
  // in the parser would show up.
  const auto file = dir.write("r.DIM", bytes + bytes);
  DimTableSession session;
  ASSERT_TRUE(read_dim_file(file.string().c_str()));
  DimTable& table = engine_dim_table();
  ASSERT_EQ(table.count(), 2);
  DimRecord& back = table[1];
  EXPECT_EQ(back.text.text, text);
  EXPECT_STREQ(back.text.font, "MS Mincho");
  // Walking the field tables lets a newly added integer or real field be tested without a change
  // here. Text fields are compared separately above.
  for (const DimGroup& group : dim_groups())
    for (const DimField& field : group.fields) {
      if (field.type == DimFieldType::kInt) {
        EXPECT_EQ(dim_int(back, field), dim_int(r, field)) << field.key;
      } else if (field.type == DimFieldType::kReal) {
        EXPECT_EQ(dim_real(back, field), dim_real(r, field)) << field.key;
      }
    }
}

TEST(DimFile, LinesFollowTheBracketRules) {
  DimTable& t = parse({
      "layer=9",  // before any record: ignored
      "dim{",
      "depth=4",  // inside a record, outside every group: ignored
      "Line_Attribute{",
      "LAYER=5",
      "color",  // no "=": the field becomes 0
      "dimflag=99999999999",
      "x=1}",  // closes the group, stores nothing
      "dimid=7",
      "TEXT_ATTRIBUTE{",
      "text=\"12.50\"__^^__ more",
      "font=\"A__^^__B\"",
      "takasa= 2.5e1mm",
      "layer=+12",
      "}",
      "}",
  });
  ASSERT_EQ(t.count(), 1);
  // Group names and keys match in either case. The values before the record and outside its groups
  // did not end up here.
  EXPECT_EQ(t[0].line.layer, 5);
  EXPECT_EQ(t[0].line.color, 0);
  // A number too large for an int is held at the largest int instead of wrapping round.
  EXPECT_EQ(t[0].line.dimflag, 2147483647);
  // The bracket at the end of "x=1}" had already closed the group, so dimid=7 fell outside it.
  EXPECT_EQ(t[0].line.dimid, 0);
  // The marker cuts the value where it follows the closing quote. Inside the quotes, as in the
  // font below, it is ordinary text.
  EXPECT_STREQ(t[0].text.text, "12.50");
  EXPECT_STREQ(t[0].text.font, "A__^^__B");
  // Reading skips the leading space, accepts the exponent and stops at the first letter of "mm".
  EXPECT_EQ(t[0].text.takasa, 25.0);
  EXPECT_EQ(t[0].text.layer, 12);

  // A second record opened inside the first inherits the open group.
  DimTable& two = parse({"DIM{", "HOJO2{", "ext=1.5", "DIM{", "ext=2.5", "offset=x", "}", "}"});
  ASSERT_EQ(two.count(), 2);
  EXPECT_EQ(two[0].line.hojo2.ext, 1.5);
  EXPECT_EQ(two[1].line.hojo2.ext, 2.5);
  EXPECT_EQ(two[1].line.hojo1.ext, 0.0);
  engine_dim_table().clear();
}

TEST(DimFile, TableGrowsByAThousandWhenTenSpareRecordsRemain) {
  DimTable& t = engine_dim_table();
  t.start(DimTable::kGrowStep);
  for (int i = 0; i < 990; ++i) t.append();
  EXPECT_EQ(t.capacity(), 1000);
  // The table grows when an append finds ten or fewer spare records: at 990 of 1000 it goes to
  // 2000, and at 1990 of 2000 to 3000. The loop below ends on exactly that second step.
  t.append();
  EXPECT_EQ(t.capacity(), 2000);
  for (int i = 991; i < 1991; ++i) t.append();
  EXPECT_EQ(t.count(), 1991);
  EXPECT_EQ(t.capacity(), 3000);
  t.clear();
}

namespace {

struct Built {
  std::vector<int> kinds;  // element kinds from slot start
  int text = -1, line = -1;
};

// Builds one record into the run at start and lists what it finds there. The table entry is a
// plain copy that shares the caller's text pointer, so that pointer has to be taken out before
// clear(). Only text is detached, and simple_record leaves font null.
Built build_one(FigureContext* ctx, const DimRecord& record, int start = 0) {
  DimTable& table = engine_dim_table();
  table.start(DimTable::kGrowStep);
  *table.append() = record;
  Built built;
  built.text = dim_build_elements(ctx, 0, start);
  for (int s = start; slot_code(ctx, s) != kEndCode; ++s) {
    const int kind = code_kind(slot_code(ctx, s));
    // Such a slot starts no element; the second slot of a circle is one example.
    if (kind == 0) continue;
    built.kinds.push_back(kind);
    if (kind == kKindLine && built.line < 0) built.line = s;
  }
  table[0].text.text = nullptr;  // owned by the caller's record
  table.clear();
  return built;
}

// A 10 unit dimension with both extension lines and a circle at each end. The two arrow sizes
// differ, so swapped ends would show in the radii.
DimRecord simple_record(const char* text) {
  DimRecord r{};
  r.text.text = const_cast<char*>(text);
  r.text.takasa = 2.0, r.text.haba = 1.0, r.text.x = 1.0, r.text.y = -2.0;
  r.text.layer = 4, r.text.color = 1, r.text.ltype = 1, r.text.group = 1;
  r.line.layer = 3, r.line.color = 1, r.line.ltype = 1, r.line.group = 1;
  r.line.xdim2 = 10.0;
  r.line.hojo1 = {0.0, 5.0, 0, 0};
  r.line.hojo2 = {10.0, 5.0, 0, 0};
  r.line.arrowstyle1 = 3, r.line.arrowstyle2 = 1;
  r.line.arrow1x = 2.0, r.line.arrow2x = 4.0;
  return r;
}

}  // namespace

TEST(DimBuild, MakesTextLineExtensionsAndMarksLinked) {
  OpenFigure fig;
  fig->plot_scale = 0.001;
  DimRecord r = simple_record("10.0");
  r.text.nodec = 1;
  r.text.marume_type = 2;
  const Built all = build_one(fig.get(), r);
  ASSERT_GE(all.text, 0);
  EXPECT_EQ(all.kinds, (std::vector<int>{kKindAnk, kKindLine, kKindLine, kKindLine, kKindArc, kKindArc}));
  EXPECT_EQ(fig->c4[all.text], 1000);
  EXPECT_EQ(fig->c5[all.text], 2000);  // the drawing y axis points up
  EXPECT_EQ(fig->c1[all.text] & 0xFF, 4);
  EXPECT_EQ(fig->c1[all.line] & 0xFF, 3);
  EXPECT_EQ(fig->c6[all.line], 10000);
  int link, enable, mode, unit, decimals;
  xtob_get_link_attribute(fig.get(), all.text, &link, &enable, nullptr, nullptr, &mode, &unit, &decimals);
  EXPECT_GT(link, 0);
  // The text and the dimension line must carry the same link number, since that is what makes them
  // a pair.
  EXPECT_EQ(static_cast<std::uint32_t>(fig->c3[all.line]) >> 16, static_cast<std::uint32_t>(link));
  EXPECT_EQ(enable, 1);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(decimals, 1);
  // The dimension line and its two extension lines take one slot each, and a circle takes two. The
  // second circle is therefore at circle + 2, with radius 4.0 / 2 / 0.001 = 2000.
  const int circle = all.line + 3;
  EXPECT_EQ(static_cast<std::uint32_t>(fig->c6[circle]), 1000u);  // radius: half of arrow1x
  EXPECT_EQ(static_cast<std::uint32_t>(fig->c6[circle + 2]), 2000u);
}

// The element count starts at four, a text and three lines, since no case has marks. Flag 8 or 16
// removes one extension line and 24 removes both, leaving 3 or 2.
TEST(DimBuild, FlagsRoundingAndUnitFollowTheRecord) {
  const struct {
    int dimflag, arrows, round, nodec, unit;
    size_t elements;
    int enable, mode;
  } cases[] = {
      {24, 0, 0, 2, 2, 2, 1, 0},   // no extension lines, no marks; unit always 0
      {8, 0, 1, 2, 0, 3, 1, 3},    // round 1: mode 3
      {16, 0, 0, 16, 0, 3, 0, 0},  // 16 decimals or more: no rounding
  };
  for (const auto& c : cases) {
    OpenFigure fig;
    DimRecord r = simple_record("12.3");
    r.line.dimflag = c.dimflag;
    r.line.arrowstyle1 = r.line.arrowstyle2 = c.arrows;
    r.text.round = c.round;
    r.text.nodec = c.nodec;
    r.text.unit = c.unit;
    const Built b = build_one(fig.get(), r);
    EXPECT_EQ(b.kinds.size(), c.elements) << c.dimflag;
    int enable, mode, unit;
    xtob_get_link_attribute(fig.get(), b.text, nullptr, &enable, nullptr, nullptr, &mode, &unit, nullptr);
    EXPECT_EQ(enable, c.enable) << c.dimflag;
    EXPECT_EQ(mode, c.mode) << c.dimflag;
    EXPECT_EQ(unit, 0) << c.dimflag;
    char chars[32];
    xtob_getchar(fig.get(), b.text, chars, sizeof chars);
    EXPECT_STREQ(chars, "12.3");
  }
}

TEST(DimBuild, WithoutATextTheElementsStayInTheRunAndUnlinked) {
  OpenFigure fig;
  // A first run of one line, then the run that the record is built into.
  lay_codes(fig.get(), {kLine, kEnd, 0, 0, kEnd});
  const Built b = build_one(fig.get(), simple_record(""), 2);
  // Nothing can be linked without a text, so -1 comes back, but the lines and circles are still
  // made. They need more than the two free slots of this run, and the end marker in slot 1 has to
  // survive the growth.
  EXPECT_EQ(b.text, -1);
  EXPECT_EQ(slot_code(fig.get(), 1), kEndCode);
  EXPECT_EQ(b.kinds, (std::vector<int>{kKindLine, kKindLine, kKindLine, kKindArc, kKindArc}));
  EXPECT_EQ(static_cast<std::uint32_t>(fig->c3[b.line]) >> 16, 0u);
}
