/*
 * Builds figures with the element builders, writes them as DXF and checks the files in several
 * ways: byte for byte against golden files, by searching the bytes, through the report of an
 * external dxflib checker, and by reading the file back. The tests call set_plain_scale first, so
 * that 1000 model units are one drawing unit and only the sign of y changes. dxf_write is called
 * directly where the entities matter, and xtob_write where the control texts or the choice by
 * extension do.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <iterator>
#include <sstream>

#include "figure2d/core/element_builders.h"
#include "figure2d/io/dxf/dxf_reader.h"
#include "figure2d/io/dxf/dxf_writer.h"
#include "figure2d/io/figure_files.h"
#include "tests/figure2d/io/dxf/dxf_fixture.h"
#include "tests/figure2d/io_fixtures.h"
#include "tests/support/run_program.h"

namespace {

// Binary mode keeps the CR LF line ends that the comparisons depend on. A file that cannot be
// opened gives an empty string.
std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What dxflib reports of the file, one item a line.
std::vector<std::string> checked(const std::filesystem::path& path) {
  // The ASSERT macros need a function returning void, so a checker that did not run is recorded
  // with EXPECT and an empty list is returned by hand.
  const auto result = test_support::run_program({DXF_CHECKER, path.string()});
  EXPECT_TRUE(result.has_value());
  if (!result) return {};
  EXPECT_EQ(result->exit_code, 0);
  std::vector<std::string> items;
  std::istringstream in(result->out);
  for (std::string line; std::getline(in, line);) items.push_back(line);
  return items;
}

// Matches at position 0 only and keeps the order of the report. Callers end the head with a blank
// where the whole item name must match.
std::vector<std::string> starting(const std::vector<std::string>& items, std::string_view head) {
  std::vector<std::string> out;
  for (const std::string& item : items) {
    if (item.rfind(head, 0) == 0) out.push_back(item);
  }
  return out;
}

// The zero origin lets expected values be worked out by hand: model (2000, -500) is written as
// 2.0, 0.5.
void set_plain_scale(FigureContext* ctx) {
  ctx->plot_scale = 0.001;
  ctx->gentenx = ctx->genteny = 0;
  ctx->print_scale = 100;
}

// Switches LC_NUMERIC to a comma-decimal locale, compiled into folder
// when the machine has none installed; false when none can be had.
bool use_comma_locale(const std::filesystem::path& folder) {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) return true;
  }
  std::filesystem::create_directories(folder);
  const auto made = test_support::run_program({"localedef", "-i", "de_DE", "-f", "UTF-8", (folder / "de_DE.UTF-8").string()});
  if (!made || made->exit_code != 0) return false;
  // LOCPATH tells the C library where to look for compiled locales, so it has to be set before
  // setlocale is tried again. It stays set for the rest of the process.
  setenv("LOCPATH", folder.c_str(), 1);
  return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

TEST(DxfWrite, LineMatchesTheGoldenFileAndNumbersIgnoreTheLocale) {
  DxfFigure fig;
  set_plain_scale(fig.get());
  xtob_set_active(fig.get(), 3, 1, 2, 2);
  ASSERT_GE(xtob_line_set(fig.get(), 0, 0, 0, 1000, 0), 0);
  const auto path = fig.dir().path() / "line.dxf";
  ASSERT_EQ(dxf_write(fig.get(), path.c_str(), 0), 1);
  const std::string golden = file_bytes(kDxfData + "line.golden");
  // Without this a golden file that could not be read would show up only as a confusing mismatch.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(file_bytes(path), golden);
  ASSERT_TRUE(use_comma_locale(fig.dir().path() / "locales"));
  // Formatted while the comma locale is in force, but checked only after LC_NUMERIC is back to
  // "C", as is the result of the write. A failed ASSERT leaves the test at once and would
  // otherwise carry the comma locale into later tests.
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.1f", 1.5);
  const int written = dxf_write(fig.get(), path.c_str(), 0);
  // Reading, too, takes "." as the decimal point.
  DxfFigure other;
  ASSERT_EQ(other.read_text(dxf_entities({{0, "LINE"}, {8, "A"}, {10, "1.5"}, {20, "0"}, {11, "2.25"}, {21, "0"}})), 1);
  std::setlocale(LC_NUMERIC, "C");
  const auto lines = of_kind(elements_of(other.get()), kKindLine);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].x1, 1500);
  EXPECT_EQ(lines[0].x2, 2250);
  ASSERT_STREQ(printed, "1,5");  // the locale is really in force
  ASSERT_EQ(written, 1);
  EXPECT_EQ(file_bytes(path), golden);
}

TEST(DxfWrite, EmptyRunMatchesTheGoldenFile) {
  DxfFigure fig;
  set_plain_scale(fig.get());
  fig->c1[0] = kEndMarker;
  // Has to be off here: with it on, even an empty run is written with texts, as the next test
  // shows.
  fig->control_text_write = 0;
  const auto path = fig.dir().path() / "empty.DXF";
  ASSERT_EQ(xtob_write(fig.get(), path.c_str(), 0, 0), 1);
  EXPECT_EQ(file_bytes(path), file_bytes(kDxfData + "empty.golden"));
}

TEST(DxfWrite, ControlTextsTravelOnLayer200) {
  DxfFigure fig;
  set_plain_scale(fig.get());
  fig->c1[0] = kEndMarker;
  fig->control_text_write = 1;
  const auto path = fig.dir().path() / "settings.DXF";
  ASSERT_EQ(xtob_write(fig.get(), path.c_str(), 0, 0), 1);
  const std::string bytes = file_bytes(path);
  // The number in the head of the LAYER table is the count of layers, here the one that carries
  // the control texts.
  EXPECT_NE(bytes.find("  2\r\nLAYER\r\n 70\r\n     1\r\n"), std::string::npos);
  const auto items = checked(path);
  EXPECT_EQ(starting(items, "LAYER "), std::vector<std::string>({"LAYER 200"}));
  const auto texts = starting(items, "TEXT ");
  ASSERT_FALSE(texts.empty());
  for (const std::string& t : texts) EXPECT_EQ(t.rfind("TEXT 200 ", 0), 0u) << t;
  // The store is back as it was.
  EXPECT_EQ(slot_code(fig.get(), 0), kEndCode);
}

TEST(DxfWrite, DxflibReadsLinesArcsCirclesTextsLayersAndLimits) {
  DxfFigure fig;
  set_plain_scale(fig.get());
  xtob_set_active(fig.get(), 3, 1, 2, 2);
  // Every builder call passes slot 0 and searches for room from there, so the elements follow one
  // another in call order, which is also the order expected in the report.
  xtob_line_set(fig.get(), 0, 0, 1000, 2000, -500);
  xtob_set_active(fig.get(), 7, 1, 1, 4);
  xtob_en_set(fig.get(), 0, 1000, 1000, 500, 0, 360);   // circle
  xtob_en_set(fig.get(), 0, 1000, 1000, 700, 45, 45);   // equal angles: circle
  xtob_en_set(fig.get(), 0, -1000, 0, 250, 30, 120);    // arc
  xtob_set_active(fig.get(), 9, 1, 1, 1);
  // Base-point code 0: group 73 = 1, alignment point = insertion point.
  place_text(fig.get(), 0, "AB", 0, 0, 300, 300, 0, 0, 0, 0, 0);
  // Code 5 (centre, middle), width 200 per character, height 400.
  place_text(fig.get(), 0, "CDE", 3000, -3000, 200, 400, 0, 0, 0, 5, 0);
  // Vertical at 270 writes no angle and the vertical style.
  place_text(fig.get(), 0, "V", 0, 0, 300, 300, 0, 270, 0, 0, 1);
  const auto path = fig.dir().path() / "mix.dxf";
  ASSERT_EQ(dxf_write(fig.get(), path.c_str(), 0), 1);
  const auto items = checked(path);
  EXPECT_EQ(starting(items, "LAYER "), std::vector<std::string>({"LAYER 3", "LAYER 7", "LAYER 9"}));
  // All five line types are defined in the file, although the figure uses only styles 1, 2 and 4.
  EXPECT_EQ(starting(items, "LTYPE "),
            std::vector<std::string>({"LTYPE CONTINUOUS 0", "LTYPE HIDDEN 2", "LTYPE DOT 2", "LTYPE DASHDOT 4",
                                      "LTYPE DIVIDE 6"}));
  EXPECT_EQ(starting(items, "LINE "),
            std::vector<std::string>({"LINE 3 1 HIDDEN 0.000000 -1.000000 2.000000 0.500000"}));
  EXPECT_EQ(starting(items, "CIRCLE "), std::vector<std::string>({"CIRCLE 7 5 DASHDOT 1.000000 -1.000000 0.500000",
                                                                  "CIRCLE 7 5 DASHDOT 1.000000 -1.000000 0.700000"}));
  EXPECT_EQ(starting(items, "ARC "),
            std::vector<std::string>({"ARC 7 5 DASHDOT -1.000000 0.000000 0.250000 30.000000 120.000000"}));
  const auto texts = starting(items, "TEXT ");
  ASSERT_EQ(texts.size(), 3u);
  // Base-point codes split into groups 72 (h) and 73 (v) by code = (v - 1) * 4 + h: code 0 gives h
  // 0, v 1 and code 5 gives h 1, v 2. For the second text, L is 3 characters of 200, so half of it
  // is 300 model units or 0.3.
  EXPECT_EQ(texts[0], "TEXT 9 5 0.000000 0.000000 0.000000 0.000000 0.300000 1.000000 0 1 0.000000 ZUVE3RORU AB");
  // X = x - L/2 = 3 - 0.3, Y = y - H/2 = 3 - 0.2; width factor 0.2/0.4.
  EXPECT_EQ(texts[1],
            "TEXT 9 5 2.700000 2.800000 3.000000 3.000000 0.400000 0.500000 1 2 0.000000 ZUVE3RORU CDE");
  EXPECT_NE(texts[2].find(" 0.000000 RUVI3DOVE V"), std::string::npos) << texts[2];
  // Limits: the extents of the whole figure.
  const auto limits = starting(items, "LIM");
  ASSERT_EQ(limits.size(), 2u);
  EXPECT_EQ(limits[0].rfind("LIMMAX ", 0), 0u);
}

TEST(DxfWrite, OtherKindsWriteNothing) {
  DxfFigure fig;
  set_plain_scale(fig.get());
  fig->c1[0] = kKindText9 << 8 | 1;
  fig->c1[1] = kContinuation;
  fig->c1[2] = kKindFrame << 8 | 1;
  fig->c1[3] = kKindText7 << 8 | 1;
  fig->c1[4] = 0;
  fig->c1[5] = kEndMarker;
  const auto path = fig.dir().path() / "none.dxf";
  ASSERT_EQ(dxf_write(fig.get(), path.c_str(), 0), 1);
  const std::string bytes = file_bytes(path);
  const size_t entities = bytes.find("ENTITIES\r\n");
  ASSERT_NE(entities, std::string::npos);
  // Comparing everything from ENTITIES to the end of the file makes any entity written for these
  // slots show up.
  EXPECT_EQ(bytes.substr(entities), "ENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
}

TEST(DxfWrite, TextLineBreaksCannotStartGroups) {
  DxfFigure fig;
  set_plain_scale(fig.get());
  // Written as it stands, this text would put "  0" on a line of its own followed by LINE, which a
  // DXF reader takes as the start of a new entity. lay_text returns the slot after the text, where
  // the end marker goes.
  const int end = lay_text(fig.get(), 0, "A\r\n  0\nLINE");
  fig->c1[end] = kEndMarker;
  const auto path = fig.dir().path() / "text.dxf";
  ASSERT_EQ(dxf_write(fig.get(), path.c_str(), 0), 1);
  const auto items = checked(path);
  EXPECT_TRUE(starting(items, "LINE ").empty());
  const auto texts = starting(items, "TEXT ");
  ASSERT_EQ(texts.size(), 1u);
  // CR and LF each become one blank: two for the first break plus the two before the 0 make four,
  // and the last LF makes one.
  EXPECT_NE(texts[0].find("A    0 LINE"), std::string::npos) << texts[0];
}

TEST(DxfWrite, MappingFileChangesColoursAndLineTypeRecords) {
  DxfFigure fig;
  set_plain_scale(fig.get());
  // A line type row holds the style, name, quoted description, number of dashes and their lengths.
  // Group 40 is the sum of the lengths without sign, 6 + 2 = 8, and each length follows in a group
  // 49 with its sign. The row for style 0 must not reach the file.
  fig.mapping(
      "//dtoacolor\n1 250\n16 3\n//end\n"
      "//DTOALINE\n2 HIDDEN2 \"long dashes, short gaps\" 2 6 -2\n0 ZERO \"never\" 1 5\n");
  xtob_set_active(fig.get(), 1, 1, 1, 2);
  xtob_line_set(fig.get(), 0, 0, 0, 1000, 0);
  const auto path = fig.dir().path() / "mapped.dxf";
  ASSERT_EQ(dxf_write(fig.get(), path.c_str(), 0), 1);
  const std::string bytes = file_bytes(path);
  EXPECT_NE(bytes.find("  2\r\nHIDDEN2\r\n 70\r\n     0\r\n  3\r\nlong dashes, short gaps\r\n 72\r\n    65\r\n"
                       " 73\r\n     2\r\n 40\r\n8.000000\r\n 49\r\n6.000000\r\n 49\r\n-2.000000\r\n"),
            std::string::npos);
  EXPECT_EQ(bytes.find("ZERO"), std::string::npos);
  const auto items = checked(path);
  // The colour row changes the entity itself, 1 to 250, while the line type row changes the table
  // record and the entity goes on naming HIDDEN.
  EXPECT_EQ(starting(items, "LINE "),
            std::vector<std::string>({"LINE 1 250 HIDDEN 0.000000 0.000000 1.000000 0.000000"}));
}

TEST(DxfWrite, WrittenFigureReadsBack) {
  DxfFigure fig;
  set_plain_scale(fig.get());
  xtob_set_active(fig.get(), 4, 1, 3, 3);
  xtob_line_set(fig.get(), 0, -5000, 2000, 7000, -1000);
  xtob_en_set(fig.get(), 0, 100, 200, 3000, 10, 200);
  place_text(fig.get(), 0, "Text", 500, 600, 400, 400, 0, 30, 0, 0, 0);
  const auto path = fig.dir().path() / "back.dxf";
  ASSERT_EQ(dxf_write(fig.get(), path.c_str(), 0), 1);
  DxfFigure back;
  ASSERT_EQ(dxf_read(back.get(), path.c_str(), 0), 1);
  const auto before = elements_of(fig.get());
  const auto after = elements_of(back.get());
  ASSERT_EQ(after.size(), before.size());
  // The limits put the figure's centre at the model origin.
  const double dx = after[0].x1 - before[0].x1, dy = after[0].y1 - before[0].y1;
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after[i].kind, before[i].kind);
    EXPECT_EQ(after[i].style, before[i].style);
    EXPECT_EQ(after[i].color, before[i].color);
    // elements_of leaves x1 and y1 of a text at 0 and fills its TextParams instead, so taking off
    // the shift here would compare -dx with 0. The text is checked after the loop.
    if (before[i].kind == kKindAnk) continue;
    // Coordinates pass through six decimals and are whole numbers in the store, so a rounding
    // difference of one unit is allowed.
    EXPECT_NEAR(after[i].x1 - dx, before[i].x1, 1);
    EXPECT_NEAR(after[i].y1 - dy, before[i].y1, 1);
    EXPECT_NEAR(after[i].r, before[i].r, 1);
    EXPECT_NEAR(after[i].start, before[i].start, 1e-6);
    EXPECT_NEAR(after[i].end, before[i].end, 1e-6);
  }
  EXPECT_EQ(after[2].chars, "Text");
  EXPECT_NEAR(after[2].text.x - dx, 500, 1);
  EXPECT_NEAR(after[2].text.y - dy, 600, 1);
  EXPECT_NEAR(after[2].text.h, 400, 1);
  EXPECT_NEAR(after[2].text.angle, 30, 1e-6);
}

}  // namespace
