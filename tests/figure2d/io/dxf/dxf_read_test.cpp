/*
 * Feeds DXF fixtures and DXF text built in place to the reader and checks what lands in the
 * figure's slots. The usual path is a fresh DxfFigure, then read_file or read_text, then
 * elements_of and of_kind to decode the store for comparison. A result of 1 means the file was
 * read and 0 that it was refused, in which case the figure must be as it was. Scale, origin and
 * model window are side effects of a read, so they are checked on the context itself. The last two
 * tests call dxf_read_budget to set the work and slot limits directly.
 */
#include <gtest/gtest.h>


#include "figure2d/io/dxf/dxf_reader.h"
#include "figure2d/io/figure_files.h"
#include "tests/figure2d/io/dxf/dxf_fixture.h"
#include "tests/support/cpu_time.h"

namespace {

TEST(DxfRead, EntitiesOnlyFileUsesDefaultScaleAndOrigin) {
  DxfFigure fig;
  fig->plot_scale = 0.5;  // reset to the default by a read at slot 0
  ASSERT_EQ(fig.read_file("entities_only.dxf"), 1);
  const auto lines = of_kind(elements_of(fig.get()), kKindLine);
  ASSERT_EQ(lines.size(), 1u);
  // Stored coordinates are drawing units divided by the scale, with y negated: at the default
  // 0.001 the drawing point (1, 2) becomes (1000, -2000).
  EXPECT_EQ(lines[0].x1, 1000);
  EXPECT_EQ(lines[0].y1, -2000);
  EXPECT_EQ(lines[0].x2, 3000);
  EXPECT_DOUBLE_EQ(fig->plot_scale, 0.001);
  // The model window is the figure's extents.
  EXPECT_EQ(fig->dwxmin, 1000);
  EXPECT_EQ(fig->dwxmax, 3000);
  EXPECT_EQ(fig->frame_values[0], 1000);
}

TEST(DxfRead, LimitsSetScaleAndOrigin) {
  struct Case {
    const char* file;
    double scale, gentenx, genteny;
  };
  // The origin brings the centre of the limits to model (0, 0). A centre at drawing (210, 148.5)
  // and scale 0.001 gives -210 / 0.001 = -210000 and 148.5 / 0.001 = 148500, whichever corner
  // comes first. The wide drawing has its centre at x = 2,500,000; at 0.001 that offset would be
  // 2,500,000,000, past the 32-bit range, while 0.01 gives 250,000,000.
  const Case cases[] = {{"limits_a4.dxf", 0.001, -210000, 148500},
                        {"limits_reversed.dxf", 0.001, -210000, 148500},
                        {"limits_wide.dxf", 0.01, -250000000, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    DxfFigure fig;
    ASSERT_EQ(fig.read_file(c.file), 1);
    EXPECT_DOUBLE_EQ(fig->plot_scale, c.scale);
    EXPECT_DOUBLE_EQ(fig->gentenx, c.gentenx);
    EXPECT_DOUBLE_EQ(fig->genteny, c.genteny);
  }
  // The A4 drawing (CR LF line ends) is centred on model (0, 0).
  DxfFigure fig;
  ASSERT_EQ(fig.read_file("limits_a4.dxf"), 1);
  const auto lines = of_kind(elements_of(fig.get()), kKindLine);
  ASSERT_EQ(lines.size(), 1u);
  // The line starts at drawing (0, 0) and so lands on the origin values themselves. Its end (420,
  // 297) gives 420 / 0.001 - 210000 = 210000 and 148500 - 297 / 0.001 = -148500.
  EXPECT_EQ(lines[0].x1, -210000);
  EXPECT_EQ(lines[0].y1, 148500);
  EXPECT_EQ(lines[0].x2, 210000);
  EXPECT_EQ(lines[0].y2, -148500);
}

TEST(DxfRead, ReadingAtALaterSlotKeepsTheSlotsBeforeIt) {
  DxfFigure fig;
  for (int s = 0; s < 50; ++s) {
    fig->c1[s] = kKindLine << 8 | 7;
    fig->c4[s] = s;
  }
  // A marker value the drawing could not produce, as its extents end at 210000. A read at slot 0
  // replaces the model window, but a later start must leave it alone, although the origin is still
  // taken from the file.
  fig->dwxmax = 12345;
  ASSERT_EQ(fig.read_file("limits_a4.dxf", 50), 1);
  for (int s = 0; s < 50; ++s) ASSERT_EQ(fig->c1[s], kKindLine << 8 | 7);
  EXPECT_EQ(fig->dwxmax, 12345);
  EXPECT_DOUBLE_EQ(fig->gentenx, -210000);
  const auto lines = of_kind(elements_of(fig.get(), 50), kKindLine);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_GE(lines[0].slot, 50);
}

TEST(DxfRead, CodeLinesWithBlanksAndStrayTextLines) {
  DxfFigure fig;
  // The stray line stands where a code is due and must be skipped alone. If the reader also took
  // the next line as its value, codes and values would change places from there on and the
  // coordinates 1 and 2 would be lost.
  const std::string body =
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nLINE\nnot a code\n  8\nA\n 10\n1\n 20\n0\n 11\n2\n 21\n0\n"
      "  0\nENDSEC\n  0\nEOF\n";
  ASSERT_EQ(fig.read_text(body), 1);
  const auto lines = of_kind(elements_of(fig.get()), kKindLine);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].x1, 1000);
  EXPECT_EQ(lines[0].x2, 2000);
}

std::string layer_record(const std::string& name, const std::vector<std::pair<int, std::string>>& extra) {
  std::vector<std::pair<int, std::string>> pairs = {{0, "LAYER"}, {2, name}, {70, "0"}};
  pairs.insert(pairs.end(), extra.begin(), extra.end());
  return dxf_pairs(pairs);
}

TEST(DxfRead, LayersColoursLineTypesAndGroups) {
  DxfFigure fig;
  const std::string tables = dxf_pairs({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}}) +
                             layer_record("5", {{62, "3"}, {6, "HIDDEN"}}) + layer_record("walls", {{62, "-2"}}) +
                             layer_record("0", {}) + dxf_pairs({{0, "ENDTAB"}, {0, "ENDSEC"}});
  // An empty layer name leaves group 8 out altogether, which is not the same as naming a layer
  // that has no record.
  auto line = [](const std::string& layer, std::vector<std::pair<int, std::string>> extra) {
    std::vector<std::pair<int, std::string>> p = {{0, "LINE"}};
    if (!layer.empty()) p.push_back({8, layer});
    p.insert(p.end(), extra.begin(), extra.end());
    p.insert(p.end(), {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}});
    return p;
  };
  std::vector<std::pair<int, std::string>> ents;
  // Colour 256 means "by layer", so the fifth line equals the first. The seventh gives no layer,
  // colour or type and carries on with those of the sixth. Line type names match in either case,
  // and an unknown one falls back to style 1.
  for (auto part : {line("5", {}), line("WALLS", {}), line("0", {}), line("undef", {}), line("5", {{62, "256"}}),
                    line("5", {{62, "1"}, {6, "dot"}}), line("", {}), line("5", {{62, "1"}, {6, "DOT"}}),
                    line("5", {{62, "1"}, {6, "NO_SUCH"}})})
    ents.insert(ents.end(), part.begin(), part.end());
  ASSERT_EQ(fig.read_text(tables + dxf_entities(ents)), 1);
  const auto lines = of_kind(elements_of(fig.get()), kKindLine);
  ASSERT_EQ(lines.size(), 9u);
  // A numeric name such as "5" is the layer number itself. Other names get numbers counting down
  // from 200: walls 200, "0" 199, undef 198. "WALLS" finds the record of "walls", so case does not
  // matter here either.
  struct Want {
    int layer, color, style;
  };
  // Layer 5: DXF colour 3 is engine colour 4; "walls" is switched off
  // (negative colour) but keeps colour 2 -> 6; "0" has no colour or type.
  const Want want[] = {{5, 4, 2}, {200, 6, 1}, {199, 1, 1}, {198, 0, 0}, {5, 4, 2},
                       {5, 2, 3}, {5, 2, 3},   {5, 2, 3},   {5, 2, 1}};
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].layer, want[i].layer);
    EXPECT_EQ(lines[i].color, want[i].color);
    EXPECT_EQ(lines[i].style, want[i].style);
  }
  // A change of attributes starts a new group; repeating them does not.
  EXPECT_NE(lines[0].group, lines[1].group);
  EXPECT_EQ(lines[5].group, lines[6].group);
  EXPECT_EQ(lines[6].group, lines[7].group);
}

TEST(DxfRead, MappingFileChangesColoursAndLineTypes) {
  DxfFigure fig;
  // Section heads match in either case. The first colour row maps DXF colours 1 to 7 to engine
  // colour 3. The backwards range 10 to 5 and the range up to 300 must be dropped: if they were
  // applied, colours 8 and 10 would come out as 1 or 2 instead of unchanged.
  fig.mapping(
      "lines outside sections are not read\n"
      "//ATODCOLOR\n1 7 3\n10 5 1\n0 300 2\n//end\n"
      "//atodline\nHIDDEN 5\nDASHED5 6\nDASHED6 12\n");
  std::vector<std::pair<int, std::string>> ents;
  const std::pair<std::string, std::string> cases[] = {{"1", "HIDDEN"}, {"7", "DASHED5"}, {"8", "DASHED6"},
                                                       {"10", "CONTINUOUS"}};
  for (const auto& [color, type] : cases)
    ents.insert(ents.end(), {{0, "LINE"}, {8, "A"}, {62, color}, {6, type}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}});
  ASSERT_EQ(fig.read_text(dxf_entities(ents)), 1);
  const auto lines = of_kind(elements_of(fig.get()), kKindLine);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].color, 3);
  EXPECT_EQ(lines[0].style, 2);  // HIDDEN stays built in
  EXPECT_EQ(lines[1].color, 3);
  EXPECT_EQ(lines[1].style, 6);
  EXPECT_EQ(lines[2].color, 8);
  EXPECT_EQ(lines[2].style, 1);  // style 12 is out of range
  EXPECT_EQ(lines[3].color, 10);
}

TEST(DxfRead, MappingFileInASharedTemporaryFolderIsNotRead) {
  OpenFigure fig;  // its engine folder is the system's temporary folder
  ASSERT_EQ(dxf::mapping_file_path(fig.get()), "");
  DxfFigure own;
  own.mapping("//atodcolor\n1 1 9\n");
  EXPECT_EQ(dxf::mapping_file_path(own.get()), own.dir().path().string() + "/boudxf.txt");
}

TEST(DxfRead, ReadByKindDispatchesDxf) {
  DxfFigure fig;
  // The upper-case extension must still lead xtob_read to the DXF reader.
  const auto path = fig.dir().write("plan.DXF", dxf_entities({{0, "LINE"}, {8, "A"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "2"}}));
  ASSERT_EQ(xtob_read(fig.get(), path.c_str(), 0), 1);
  EXPECT_EQ(of_kind(elements_of(fig.get()), kKindLine).size(), 1u);
}

TEST(DxfRead, RefusesWhatIsNotDxfAndLeavesTheFigure) {
  for (const char* file : {"not_dxf.dxf", "binary.dxf", "no_such_file.dxf"}) {
    SCOPED_TRACE(file);
    DxfFigure fig;
    // The figure gets contents and a scale of its own because a successful read at slot 0 would
    // replace both; 0.25 differs from the default 0.001, so a reset before the refusal would show.
    fig->c1[0] = kKindLine << 8 | 1;
    fig->c1[1] = kEndMarker;
    fig->plot_scale = 0.25;
    EXPECT_EQ(fig.read_file(file), 0);
    EXPECT_EQ(fig->c1[0], kKindLine << 8 | 1);
    EXPECT_DOUBLE_EQ(fig->plot_scale, 0.25);
  }
  DxfFigure fig;
  EXPECT_EQ(fig.read_text(""), 0);
}

// Hostile files read in bounded time under the sanitizers, leaving a
// store that holds only whole elements.
TEST(DxfRead, HostileFilesAreReadCleanlyOrRefused) {
  struct Case {
    const char* file;
    int result;
  };
  const Case cases[] = {{"hostile_truncated.dxf", 1}, {"hostile_wild.dxf", 1}, {"long_line.dxf", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    DxfFigure fig;
    EXPECT_EQ(fig.read_file(c.file), c.result);
    for (const Element& e : elements_of(fig.get())) {
      EXPECT_TRUE(e.kind == kKindLine || e.kind == kKindArc || e.kind == kKindAnk || e.kind == kKindKanji);
      if (e.kind == kKindArc) {
        EXPECT_GE(e.start, -360);
        EXPECT_LE(e.end, 360);
      }
    }
  }
  // Limits far beyond the model range keep the scale and origin finite.
  DxfFigure wild;
  ASSERT_EQ(wild.read_file("hostile_wild.dxf"), 1);
  EXPECT_TRUE(std::isfinite(wild->plot_scale) && std::isfinite(wild->gentenx) && std::isfinite(wild->genteny));
  // The long line's text is cut before the double-byte character that
  // would straddle the 1,023-byte limit; the line after it is read.
  DxfFigure fig;
  ASSERT_EQ(fig.read_file("long_line.dxf"), 1);
  const auto all = elements_of(fig.get());
  EXPECT_EQ(of_kind(all, kKindLine).size(), 1u);
  const auto texts = of_kind(all, kKindAnk);
  ASSERT_EQ(texts.size(), 1u);
  // After 1,022 letters one byte is left below the limit, and the double-byte character needs two,
  // so it goes as a whole.
  EXPECT_EQ(texts[0].chars, std::string(1022, 'A'));
}

TEST(DxfRead, SelfInsertingBlockStopsAtTheWorkBudget) {
  DxfFigure fig;
  fig->c1[0] = kEndMarker;
  const int capacity = fig->max;
  const test_support::CpuStopwatch stopwatch;
  EXPECT_EQ(fig.read_file("hostile_self_insert.dxf"), 0);
  EXPECT_LT(stopwatch.seconds(), 60.0);
  EXPECT_EQ(slot_code(fig.get(), 0), kEndCode);  // nothing is kept
  EXPECT_EQ(fig->max, capacity);                 // not even the grown store
  // A small budget is enough to refuse it, and a large one reads it whole.
  const std::string self = kDxfData + "hostile_self_insert.dxf";
  const std::string nest = kDxfData + "nest10.dxf";
  DxfFigure small;
  // Both files get the same limits, 1,000 for work and 1,000,000 for slots. The self-inserting
  // block uses up the work, while the ten nested blocks finish well within the slots and the same
  // amount of work.
  EXPECT_EQ(dxf_read_budget(small.get(), self.c_str(), 0, 1000, 1'000'000), 0);
  DxfFigure nested;
  EXPECT_EQ(dxf_read_budget(nested.get(), nest.c_str(), 0, 1000, 1'000'000), 1);
}

// nest10.dxf makes nine lines (the tenth block lies beyond the depth
// limit): a slot budget of 8 refuses it, 9 reads it, from any start.
TEST(DxfRead, SlotBudgetBoundsWhatAFileMakes) {
  const std::string nest = kDxfData + "nest10.dxf";
  // Starting at 3 shows that the slot budget counts only what the read adds, not the lines already
  // in slots 0 to 2.
  for (const int start : {0, 3}) {
    DxfFigure fig;
    for (int i = 0; i < start; ++i) fig->c1[i] = kKindLine << 8 | 1;
    fig->c1[start] = kEndMarker;
    const int capacity = fig->max;
    EXPECT_EQ(dxf_read_budget(fig.get(), nest.c_str(), start, 1'000'000, 8), 0) << start;
    EXPECT_EQ(slot_code(fig.get(), start), kEndCode);
    EXPECT_EQ(fig->max, capacity);
    // The second read uses the same figure, so the refused one must have left it fit for use.
    EXPECT_EQ(dxf_read_budget(fig.get(), nest.c_str(), start, 1'000'000, 9), 1) << start;
    // Each line takes one slot, so from start 3 the end marker stands at slot 12.
    EXPECT_EQ(find_end(fig.get(), start) - start, 9);
  }
}

}  // namespace
