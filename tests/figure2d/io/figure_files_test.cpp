/*
 * Tests saving and loading figures as .MPW and .MPP files, along with the header, number, scale
 * and path helpers beneath them. The usual path is to fill a figure, save it to a temporary
 * folder, then check the file's bytes or read it into a second figure and compare columns.
 * xtob_read and xtob_write choose the format by extension and also treat degenerate arcs and
 * settings texts, which the raw .MPW writer does not do for arcs. The expected sizes rest on two
 * layouts: 4096 header bytes and 28 per slot for .MPW, 1024 and 14 for .MPP.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/io/figure_files.h"
#include "figure2d/io/figure_paths.h"
#include "figure2d/io/mbf_float.h"
#include "figure2d/io/mpp_file.h"
#include "figure2d/io/mpw_file.h"
#include "figure2d/core/mpw_header.h"
#include "io_fixtures.h"
#include "open_figure.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

std::string path_of(const std::filesystem::path& p) { return p.string(); }

// An .MPW image of n slots: the default header, slot i's columns 100*c + i.
std::string mpw_image(int n, std::size_t extra = 0) {
  OpenFigure fig;
  std::string bytes(reinterpret_cast<const char*>(header_bytes(fig.get())), kHeaderBytes);
  for (int c = 0; c < 7; ++c)
    for (int i = 0; i < n; ++i) {
      // Columns are stored one after another, not slot by slot, so slot 1 of the fourth column
      // holds 301. The first column needs a real element code: the kind in the high byte, the
      // layer in the low one. No slot is an end marker, which leaves it to the reader to end the
      // run.
      const std::int32_t v = c == 0 ? (kKindLine << 8 | 1) : 100 * c + i;
      bytes.append(reinterpret_cast<const char*>(&v), 4);
    }
  bytes.append(extra, '\0');
  return bytes;
}

}  // namespace

// The last byte is the exponent and 0 there means zero. The top bit of the third byte is the sign
// and stands where the mantissa's leading 1 would be. For 5.0, 0x20 with that 1 restored is 0xA0,
// or 0.625, and exponent 0x83 gives 0.625 * 2^3 = 5.
TEST(MbfFloat, KnownBytesAndRoundTrip) {
  const struct {
    unsigned char bytes[4];
    double value;
  } cases[] = {{{0, 0, 0, 0x81}, 1.0}, {{0, 0, 0, 0}, 0.0}, {{0, 0, 0x80, 0x81}, -1.0}, {{0, 0, 0x20, 0x83}, 5.0}};
  for (const auto& c : cases) {
    EXPECT_EQ(xtob_basic_float(c.bytes), c.value);
    unsigned char out[4];
    double_to_mbf(c.value, out);
    EXPECT_EQ(std::memcmp(out, c.bytes, 4), 0) << c.value;
  }
  unsigned char unit[4];
  double_to_mbf(0.001, unit);
  // A single cannot hold 0.001 exactly, so the value comes back slightly off; rounding to six
  // significant digits restores the double that was meant.
  EXPECT_NE(mbf_to_double(unit), 0.001);
  EXPECT_EQ(round_6_digits(mbf_to_double(unit)), 0.001);
  EXPECT_EQ(round_6_digits(2.3456789), 2.34568);
}

TEST(MpwHeader, FromContextPacksLayersAndCreator) {
  OpenFigure fig;
  for (int& on : fig->disp_layer) on = 0;
  // Layer n is bit 0x80 >> (n % 8) of byte 400 + n / 8. Layer 0 is therefore 0x80 in byte 400 and
  // layer 9 is 0x40 in byte 401.
  fig->disp_layer[0] = fig->disp_layer[9] = 1;
  fig->lock_layer[255] = 1;
  std::strcpy(fig->creator_text, std::string(100, 'c').c_str());
  header_from_context(fig.get());
  const unsigned char* b = header_bytes(fig.get());
  EXPECT_EQ(b[400], 0x80);
  EXPECT_EQ(b[401], 0x40);
  for (int k = 402; k < 432; ++k) ASSERT_EQ(b[k], 0) << k;
  // The lock bits are written twice, from byte 432 and from byte 496. Layer 255 is the lowest bit
  // of the 32nd byte, so it shows up at 432 + 31 and at 496 + 31.
  EXPECT_EQ(b[463], 0x01);
  EXPECT_EQ(b[527], 0x01);
  EXPECT_EQ(b[776 + 79], 'c');
  EXPECT_EQ(b[856], 0);  // the creator text stops at its 80 bytes
}

TEST(MpwHeader, ToContextFollowsTheVersion) {
  OpenFigure fig;
  double* mem = fig->mem;
  fig->dwxmin = 7;
  fig->print_scale = 3;
  fig->lock_layer[4] = 1;
  // The zeros and the negative are there to be replaced by defaults. The same header is then
  // applied as version 3, 4 and 5 in turn, and each step may take over more of it than the one
  // before.
  header_value(mem, 45) = 0;
  header_value(mem, 46) = -3;
  header_value(mem, 47) = 0;
  header_value(mem, 48) = 0;
  header_value(mem, 49) = 640;
  header_value(mem, 59) = 0;
  header_bytes(fig.get())[496] = 0xFF;  // layers 0..7 locked

  header_value(mem, 0) = 3.0;
  header_to_context(fig.get());
  EXPECT_EQ(fig->frame_values[4], 1000.0);
  EXPECT_EQ(fig->frame_values[5], 1000.0);
  EXPECT_EQ(fig->dwxmin, 7);  // the model window waits for version 4
  EXPECT_EQ(fig->print_scale, 3);
  // Below version 5 the lock bits in the header are ignored and the context's locks are cleared,
  // although byte 496 says that layers 0 to 7 are locked.
  EXPECT_EQ(fig->lock_layer[4], 0);
  EXPECT_EQ(fig->creator_text[0], '\0');

  header_value(mem, 0) = 4.0;
  header_to_context(fig.get());
  // Derived from the stored width, 640 * 0.625, not read from the header.
  EXPECT_EQ(fig->dwymax, 400);
  EXPECT_EQ(fig->print_scale, 100.0);
  EXPECT_EQ(fig->lock_layer[0], 0);

  header_value(mem, 0) = 5.0;
  header_value(mem, 70) = 0;
  header_value(mem, 71) = 10;
  header_value(mem, 72) = 100;
  fig->dvxmin = fig->dvxmax = 0;
  header_to_context(fig.get());
  EXPECT_EQ(fig->lock_layer[0], 1);
  // Values 70 to 72 give left 0, lower edge 10 and right 100; the upper edge is worked out as 10 +
  // 62.5 = 72.5.
  EXPECT_EQ(fig->window_memories[0][3], 10 + 100 * 0.625);
  EXPECT_STREQ(fig->creator_text, "Made by RIRU32.DLL");
}

TEST(MpwFile, SlotCountFollowsTheSize) {
  test_support::TempDir dir;
  const auto three = dir.write("three.mpw", mpw_image(3));
  const auto loose = dir.write("loose.MPW", mpw_image(3, 5));
  // Five spare bytes are less than a 28-byte slot, so both files count three slots. The count also
  // sets the distance between columns: a wrong one would move c4[1] and c7[0] to other values.
  for (const auto& file : {three, loose}) {
    OpenFigure fig;
    ASSERT_EQ(read_mpw(fig.get(), path_of(file).c_str(), 0), 1);
    EXPECT_EQ(fig->c4[1], 301);
    EXPECT_EQ(fig->c7[0], 600);
    EXPECT_EQ(fig->c1[2], kEndMarker);  // the last slot ends the run whatever it held
    EXPECT_EQ(fig->max, 3 + 5000);
  }
}

TEST(MpwFile, CorruptFilesAreRefusedCleanly) {
  test_support::TempDir dir;
  const std::string good = mpw_image(3);
  // The cases stop inside the header, right after it, or 4 bytes into the first slot; none holds a
  // whole slot.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty.mpw", ""},
      {"header-only.mpw", good.substr(0, 4096)},
      {"short-slot.mpw", good.substr(0, 4100)},
      {"cut-header.mpw", good.substr(0, 2000)},
  };
  for (const auto& c : cases) {
    OpenFigure fig;
    // The header value, the first slot and max are noted beforehand, because a refusal has to come
    // before the reader touches the figure or makes room in it.
    const double before = fig->mem[1];
    fig->c1[0] = kLine;
    fig->c1[1] = kEnd;
    EXPECT_EQ(xtob_read(fig.get(), path_of(dir.write(c.name, c.bytes)).c_str(), 0), 0) << c.name;
    EXPECT_EQ(fig->c1[0], kLine) << c.name;
    EXPECT_EQ(fig->mem[1], before) << c.name;
    EXPECT_EQ(fig->max, 3000) << c.name;
  }
  OpenFigure fig;
  EXPECT_EQ(read_mpw(fig.get(), path_of(dir.path() / "missing.mpw").c_str(), 0), 0);
  EXPECT_EQ(read_mpw(fig.get(), path_of(dir.write("far.mpw", good)).c_str(), fig->mat + 1), 0);
}

TEST(MpwFile, WrittenFileReadsInAnIndependentParser) {
  test_support::TempDir dir;
  const auto file = dir.path() / "plan.MPW";
  OpenFigure fig;
  for (int& on : fig->disp_layer) on = 0;
  fig->disp_layer[0] = fig->disp_layer[9] = 1;
  fig->dwxmax = 640;
  // Without this the settings would be saved as extra text elements, and the file would be longer
  // than the line and its end marker, 4096 + 28 * 2 bytes.
  fig->control_text_write = 0;
  std::strcpy(fig->creator_text, "Made by RIRU32.DLL");
  xtob_line_set(fig.get(), 0, 1, 2, 300, 400);
  ASSERT_EQ(xtob_write(fig.get(), path_of(file).c_str(), 0, 0.0), 1);
  EXPECT_EQ(std::filesystem::file_size(file), 4096u + 28 * 2);
  // The script reads the file without the engine's code, so an error made alike in the writer and
  // the reader would still show.
  const auto parsed = test_support::run_program({"python3", KOBU_TEST_DATA_DIR "/figure2d/io/mpw_parse.py", path_of(file)});
  ASSERT_TRUE(parsed && parsed->exit_code == 0);
  const std::string& out = parsed->out;
  EXPECT_NE(out.find("slots 2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("value 0 5.0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("value 1 0.001\n"), std::string::npos) << out;
  EXPECT_NE(out.find("value 49 640.0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("on 0 9\n"), std::string::npos) << out;
  EXPECT_NE(out.find("creator Made by RIRU32.DLL\n"), std::string::npos) << out;
  const std::string line = "slot 0 " + std::to_string(fig->c1[0]) + " " + std::to_string(fig->c2[0]) + " " +
                           std::to_string(fig->c3[0]) + " 1 2 300 400\n";
  EXPECT_NE(out.find(line), std::string::npos) << out;
  EXPECT_NE(out.find("slot 1 65535 "), std::string::npos) << out;

  OpenFigure back;
  ASSERT_EQ(xtob_read(back.get(), path_of(file).c_str(), 0), 1);
  for (int c = 0; c < 7; ++c) EXPECT_EQ((back.get()->*kColumns[c])[0], (fig.get()->*kColumns[c])[0]) << c;
  EXPECT_EQ(back->disp_layer[9], 1);
  EXPECT_EQ(back->disp_layer[8], 0);
  EXPECT_EQ(back->dwymax, 400);
  // read_mpw alone leaves max at the slot count plus 5000; after xtob_read it is counted from the
  // end marker's index instead.
  EXPECT_EQ(back->max, back->end_index + 5000);
  EXPECT_STREQ(back->open_name, "plan");
  EXPECT_STREQ(back->open_ext, ".MPW");
}

TEST(MpwFile, EmptyFigureWritesOneSlotAndFailedSaveKeepsTheOldFile) {
  test_support::TempDir dir;
  OpenFigure fig;
  fig->control_text_write = 0;
  const auto file = dir.path() / "empty.mpw";
  ASSERT_EQ(xtob_write(fig.get(), path_of(file).c_str(), 0, 0.0), 1);
  // The end marker is saved even when there is nothing before it: 4096 + 28.
  EXPECT_EQ(std::filesystem::file_size(file), 4124u);
  // A folder that does not exist: nothing written, the old file untouched.
  EXPECT_EQ(xtob_write(fig.get(), path_of(dir.path() / "no" / "x.mpw").c_str(), 0, 0.0), 0);
  // These two fail for other reasons, an unknown extension and a start beyond the store, and must
  // leave the earlier file alone as well.
  EXPECT_EQ(xtob_write(fig.get(), path_of(dir.path() / "x.dat").c_str(), 0, 0.0), 0);
  EXPECT_EQ(xtob_write(fig.get(), path_of(file).c_str(), fig->mat + 1, 0.0), 0);
  EXPECT_EQ(std::filesystem::file_size(file), 4124u);
}

TEST(FigureFiles, ExtensionsAndZeroArcs) {
  test_support::TempDir dir;
  OpenFigure fig;
  // The content is a valid .MPW image, so it is the extension that gets the file refused.
  EXPECT_EQ(xtob_read(fig.get(), path_of(dir.write("a.txt", mpw_image(3))).c_str(), 0), 0);
  EXPECT_EQ(xtob_read(fig.get(), path_of(dir.write("a.dxf", "0\nEOF\n")).c_str(), 0), 0);

  const int arc = xtob_en_set(fig.get(), 0, 500, 500, 100, 30, 30);
  ASSERT_GE(arc, 0);
  // Angles are in millionths of a degree and sit in the arc's second slot. Start and end are both
  // 5 degrees here, so the arc has no sweep.
  fig->c6[arc + 1] = fig->c7[arc + 1] = 5'000'000;  // a degenerate arc
  const auto file = dir.path() / "arc.mpw";
  ASSERT_EQ(xtob_write(fig.get(), path_of(file).c_str(), 0, 0.0), 1);
  EXPECT_EQ(fig->c7[arc + 1], 360'000'000);  // made a full circle in the store

  fig->c6[arc + 1] = fig->c7[arc + 1] = 0;
  ASSERT_EQ(xtob_write(fig.get(), path_of(dir.path() / "zero.MPW").c_str(), 0, 0.0), 1);
  // Written as a full circle, so it reads back whole.
  OpenFigure back;
  // Saved as zero.MPW and opened as zero.mpw, so both spellings have to reach the same file.
  ASSERT_EQ(xtob_read(back.get(), path_of(dir.path() / "zero.mpw").c_str(), 0), 1);
  EXPECT_EQ(code_kind(slot_code(back.get(), 0)), kKindArc);
}

TEST(FigurePaths, SplitAndWithoutExtension) {
  char out[64];
  path_without_extension("C:\\data\\plan.MPW", out, sizeof out);
  EXPECT_STREQ(out, "C:\\data\\plan");
  // 0x95 0x5C is one character, not a separator.
  const PathParts parts = split_figure_path("D:\\a\\\x95\\b.x.mpp");
  EXPECT_EQ(parts.drive, "D:");
  EXPECT_EQ(parts.folder, "\\a\\");
  EXPECT_EQ(parts.name, "\x95\\b.x");
  EXPECT_EQ(file_kind("x.Mpp"), FileKind::kMpp);
}

TEST(MppScale, FitAndLadder) {
  // A box 127,800 wide is too large for 16-bit columns, so it is scaled by 0.1 to 12,780. The
  // second box has the same width but lies far from the origin; ox moves its middle, (-400000 -
  // 272200) / 2 = -336100, to 0.
  const struct {
    double xmin, xmax, requested, unit, m, ox;
  } cases[] = {
      {0, 127800, 0, 0.01, 0.1, 0},
      {-400000, -272200, 0, 0.01, 0.1, 336100},
      {0, 100000, 0.01, 0.01, 0.1, 0},
      {0, 1000, 0, 1.0, 1.0, 0},
  };
  for (const auto& c : cases) {
    const MppScale s = mpp_scale_for_box(c.xmin, 0, c.xmax, 1000, 0.001, c.requested);
    EXPECT_DOUBLE_EQ(s.unit, c.unit) << c.xmin;
    EXPECT_DOUBLE_EQ(s.m, c.m) << c.xmin;
    EXPECT_DOUBLE_EQ(s.ox, c.ox) << c.xmin;
    EXPECT_EQ(s.oy, 0);
  }
  // A box without any extent gives unit 0.
  EXPECT_EQ(mpp_scale_for_box(5, 5, 5, 5, 0.001, 0).unit, 0);
}

TEST(MppFile, RoundTripKeepsWhatTheFormatHolds) {
  test_support::TempDir dir;
  OpenFigure fig;
  fig->control_text_write = 0;
  xtob_line_set(fig.get(), 0, 0, 0, 127800, 1000);
  // The values aim at the limits of the format: a radius that would round away, and an end angle
  // of 37,000 hundredths of a degree, above the largest signed 16-bit number, 32,767.
  const int arc = xtob_en_set(fig.get(), -1, 5000, 500, 0.2, 10, 370);
  ASSERT_GT(arc, 0);
  fig->window_memories[0][0] = 1e9;
  const auto mpp = dir.path() / "plan.mpp";
  ASSERT_EQ(xtob_write(fig.get(), path_of(mpp).c_str(), 0, 0.0), 1);
  const std::string bytes = file_bytes(mpp);
  // Four slots, one for the line, two for the arc and one for the end marker, each with seven
  // 16-bit columns.
  ASSERT_EQ(bytes.size(), 1024u + 14 * 4);
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  EXPECT_EQ(xtob_basic_float(b + 4), 0.01f);        // the fitted unit
  EXPECT_EQ(xtob_basic_float(b + 280), 31900.0);     // saved window 0 xmin, clamped
  auto col = [&](int c, int i) {
    std::int16_t v;
    // The columns follow the 1024-byte header one after another, four slots each, hence 4 * c + i.
    std::memcpy(&v, bytes.data() + 1024 + 2 * (4 * c + i), 2);
    return v;
  };
  EXPECT_EQ(col(5, 0), 12780);  // x2 = 127800 * 0.1
  EXPECT_EQ(col(5, 1), 1);      // radius 0.2 * 0.1 rounds to 0: written as 1
  EXPECT_EQ(col(5, 2), 1000);   // start angle 10 degrees in hundredths

  OpenFigure back;
  ASSERT_EQ(xtob_read(back.get(), path_of(mpp).c_str(), 0), 1);
  // The figure read back stays in the file's coarser unit and its size is unchanged: 12780 * 0.01
  // equals 127800 * 0.001.
  EXPECT_DOUBLE_EQ(back->plot_scale, 0.01);
  EXPECT_EQ(back->c6[0], 12780);
  EXPECT_EQ(back->c4[1], 500);
  EXPECT_EQ(back->c6[2], 10'000'000);
  EXPECT_EQ(back->c7[2], 370'000'000);  // 37,000 hundredths read unsigned
  EXPECT_EQ(back->c1[3], kEndMarker);
  // A second trip through .MPW must change nothing, since its 32-bit columns hold whatever came
  // out of the .MPP file.
  const auto mpw = dir.path() / "again.mpw";
  ASSERT_EQ(xtob_write(back.get(), path_of(mpw).c_str(), 0, 0.0), 1);
  OpenFigure again;
  ASSERT_EQ(xtob_read(again.get(), path_of(mpw).c_str(), 0), 1);
  for (int s = 0; s < 3; ++s)
    for (int c = 0; c < 7; ++c) EXPECT_EQ((again.get()->*kColumns[c])[s], (back.get()->*kColumns[c])[s]) << s;
  EXPECT_EQ(again->c1[3], kEndMarker);
}

// The fixture's MBF singles are made by the script beside it, not by the
// engine's own conversion.
TEST(MppFile, VersionFourHeaderAndCorruptFiles) {
  const std::string fixture = KOBU_TEST_DATA_DIR "/figure2d/io/v4_arc.mpp";
  OpenFigure fig;
  // Locks are set beforehand so that the check on lock_layer shows them being cleared, not merely
  // never set.
  for (int& lock : fig->lock_layer) lock = 1;
  ASSERT_EQ(xtob_read(fig.get(), fixture.c_str(), 0), 1);
  EXPECT_EQ(header_value(fig->mem, 0), 5.0);  // never taken from the file
  EXPECT_EQ(fig->plot_scale, 0.001);          // exact again after the MBF trip
  EXPECT_EQ(fig->dwxmax, 640);
  EXPECT_EQ(fig->dwymax, 400);
  EXPECT_EQ(fig->print_scale, 100.0);  // 0 in the file
  EXPECT_EQ(fig->disp_layer[0], 1);
  EXPECT_EQ(fig->disp_layer[1], 0);
  EXPECT_EQ(fig->lock_layer[0], 0);  // the lock set goes to the copy only
  EXPECT_EQ(header_bytes(fig.get())[432], 0xFF);
  EXPECT_EQ(header_value(fig->mem, 70), 0);  // no saved windows before version 5
  EXPECT_STREQ(fig->creator_text, "Made by RIRU32.DLL");
  EXPECT_EQ(fig->c4[0], 100);
  EXPECT_EQ(fig->c6[0], 50);
  // 36,000 hundredths of a degree; read as a signed 16-bit number it would be -29,536.
  EXPECT_EQ(fig->c7[1], 360'000'000);  // read unsigned, past int16
  EXPECT_EQ(fig->end_index, 2);

  test_support::TempDir dir;
  const std::string bytes = file_bytes(fixture);
  // 1024 bytes are a header with no slot, and 1037 are one byte short of the first 14-byte slot.
  for (std::size_t size : {0u, 1000u, 1024u, 1037u}) {
    OpenFigure other;
    other->c1[0] = kLine;
    EXPECT_EQ(xtob_read(other.get(), path_of(dir.write("cut.mpp", bytes.substr(0, size))).c_str(), 0), 0) << size;
    EXPECT_EQ(other->c1[0], kLine);
  }
  // Slots without an end marker still end the run.
  OpenFigure open_ended;
  ASSERT_EQ(read_mpp(open_ended.get(), KOBU_TEST_DATA_DIR "/figure2d/io/no_end.mpp", 0), 1);
  EXPECT_EQ(open_ended->c7[0], 4);
  EXPECT_EQ(find_end(open_ended.get(), 0), 1);
}

TEST(FigureFiles, ReadingDropsZeroArcsAndALaterSlotKeepsTheSettings) {
  test_support::TempDir dir;
  OpenFigure source;
  source->control_text_write = 0;
  xtob_line_set(source.get(), 0, 0, 0, 10, 10);
  const int arc = xtob_en_set(source.get(), -1, 50, 50, 10, 0, 90);
  // xtob_write would turn this arc into a full circle, so the file is made with write_mpw, which
  // leaves the angles equal. Dropping the arc is then the work of xtob_read.
  source->c7[arc + 1] = source->c6[arc + 1];  // written as it is by the .MPW writer itself
  const auto file = dir.path() / "zero.mpw";
  ASSERT_EQ(write_mpw(source.get(), path_of(file).c_str(), 0), 1);
  OpenFigure fig;
  ASSERT_EQ(xtob_read(fig.get(), path_of(file).c_str(), 0), 1);
  EXPECT_EQ(fig->end_index, 1);  // the arc went, both its slots packed away

  OpenFigure later;
  // Marks that a read from slot 0 would replace. A read that starts at slot 100 adds to a figure
  // already there, so its settings have to stay.
  later->settings_found = 7;
  later->paint_layer_color[2] = 5;
  ASSERT_EQ(xtob_read(later.get(), KOBU_TEST_DATA_DIR "/figure2d/io/three_slots.mpw", 100), 1);
  EXPECT_EQ(later->settings_found, 7);
  EXPECT_EQ(later->paint_layer_color[2], 5);
  EXPECT_EQ(later->c4[101], 10);
  EXPECT_EQ(later->c1[102], kEndMarker);
}

TEST(ReadMem, HeaderOnly) {
  test_support::TempDir dir;
  // The values are handed out from index 1: header value 0, the version, lands in values[1] and
  // values[0] is 0. So 512 header values need 513 places, while the layer arrays start at 0.
  double values[513];
  int on[256], lock[256];
  char text[128];
  const auto file = dir.write("h.mpw", mpw_image(1));
  ASSERT_EQ(xfc_read_mem(path_of(file).c_str(), values, on, lock, text), 1);
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[1], 5.0);
  EXPECT_EQ(on[255], 1);
  EXPECT_EQ(lock[0], 0);
  EXPECT_STREQ(text, "Made by RIRU32.DLL");
  // A creator field without its terminator: 80 bytes and a NUL, no more.
  std::string full = mpw_image(1);
  // Fills past the 80-byte field, so a reader that looked for a terminator would run on into the
  // bytes behind it.
  std::memset(full.data() + kCreatorByte, 'C', 100);
  char wide[200];
  std::memset(wide, 0x7F, sizeof wide);
  // Null outputs are skipped, so a caller can ask for the text alone. It needs room for 81 bytes;
  // the 0x7F filling shows that nothing is written beyond them.
  ASSERT_EQ(xfc_read_mem(path_of(dir.write("full.mpw", full)).c_str(), nullptr, nullptr, nullptr, wide), 1);
  EXPECT_EQ(std::strlen(wide), 80u);
  for (std::size_t k = 81; k < sizeof wide; ++k) ASSERT_EQ(wide[k], 0x7F) << k;
  EXPECT_EQ(xfc_read_mem(path_of(dir.write("h.txt", "x")).c_str(), values, on, lock, text), 0);
  EXPECT_EQ(xfc_read_mem(path_of(dir.write("s.mpw", "short")).c_str(), nullptr, nullptr, nullptr, nullptr), 0);
}

TEST(FigureFiles, SettingsTravelAsControlTextsAndAreCutOffAgain) {
  test_support::TempDir dir;
  OpenFigure fig;
  xtob_line_set(fig.get(), 0, 0, 0, 1000, 1000);
  fig->paint_layer_color[3] = 0x000080FF;
  fig->paint_layer_color[4] = -2;
  fig->pen_color[5] = 0x123456;
  fig->layer_color[7] = 3;
  xtob_set_layer_name(fig.get(), 10, "PLAN");
  xtob_set_layer_group(fig.get(), 11, "\x93\xec");  // a double-byte name
  fig->line_style_data[5][1] = 2.5;
  const int end = find_end(fig.get(), 0);
  const auto file = dir.path() / "settings.mpw";
  ASSERT_EQ(xtob_write(fig.get(), path_of(file).c_str(), 0, 0.0), 1);
  // The settings are appended as texts for the save and taken off afterwards, so the store must
  // end where it did before.
  EXPECT_EQ(fig->end_index, end);
  EXPECT_EQ(fig->c1[end], kEndMarker);
  EXPECT_GT(std::filesystem::file_size(file), 4096u + 28 * 3);

  OpenFigure back;
  ASSERT_EQ(xtob_read(back.get(), path_of(file).c_str(), 0), 1);
  EXPECT_EQ(back->settings_found, 1);
  EXPECT_EQ(back->end_index, 1);  // only the line is left
  EXPECT_EQ(back->paint_layer_color[3], 0x000080FF);
  EXPECT_EQ(back->paint_layer_color[4], -2);
  // A layer that was given no colour reads as -1, which keeps it apart from the -2 set on layer 4.
  EXPECT_EQ(back->paint_layer_color[5], -1);
  EXPECT_EQ(back->pen_color[5], 0x123456u);
  EXPECT_EQ(back->layer_color[7], 3);
  EXPECT_STREQ(back->layer_names[10], "PLAN");
  EXPECT_STREQ(back->layer_group_names[11], "\x93\xec");
  EXPECT_EQ(back->line_style_data[5][1], 2.5);
  // Entry 3 was not set above, yet it has to come back with the value of entry 1.
  EXPECT_EQ(back->line_style_data[5][3], 2.5);

  // With reading switched off the texts still go, the settings stay.
  OpenFigure off;
  off->control_text_read = 0;
  ASSERT_EQ(xtob_read(off.get(), path_of(file).c_str(), 0), 1);
  EXPECT_EQ(off->end_index, 1);
  EXPECT_EQ(off->paint_layer_color[3], -1);
}

TEST(FigureFiles, NameTooLongForAControlTextFailsTheSave) {
  test_support::TempDir dir;
  OpenFigure fig;
  const auto file = dir.path() / "long.mpw";
  // A good save comes first, so that the failing one has an earlier file it could damage.
  ASSERT_EQ(xtob_write(fig.get(), path_of(file).c_str(), 0, 0.0), 1);
  const auto size = std::filesystem::file_size(file);
  xtob_set_layer_name(fig.get(), 1, std::string(600, 'n').c_str());
  EXPECT_EQ(xtob_write(fig.get(), path_of(file).c_str(), 0, 0.0), 0);
  EXPECT_EQ(std::filesystem::file_size(file), size);  // the previous save stays
  // The figure is empty, so the end marker back in slot 0 shows that a failed save also removes
  // the texts it had begun to append.
  EXPECT_EQ(fig->c1[0], kEndMarker);
  xtob_set_layer_name(fig.get(), 1, std::string(500, 'n').c_str());
  ASSERT_EQ(xtob_write(fig.get(), path_of(file).c_str(), 0, 0.0), 1);
  OpenFigure back;
  ASSERT_EQ(xtob_read(back.get(), path_of(file).c_str(), 0), 1);
  EXPECT_EQ(std::strlen(back->layer_names[1]), 500u);
}
