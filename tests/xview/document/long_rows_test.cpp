/*
 * Checks how rows packed on one line of model text are cut into entries, and that reading many of
 * them takes time linear in their number. The first tests call the marker search and the cutting
 * directly; the others parse whole model text through a view and look at the attribute, pose and
 * stage rows of the trunk it made. The growth tests time the parsing alone and check the rows as
 * well, so that a fast but wrong read fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/tree/xtrunk.h"
#include "tests/support/growth_time.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"
#include "xview/document/marker_split.h"

namespace {

using xview_test::OwnerWindow;

// A marker needs its own pair of brackets: mixed ones such as "[a>" are plain text.
constexpr EntryMarkers kMarkers = {"[a]", "[A]", "<a>", "<A>"};

TEST(MarkerSplit, FindsTheFirstOfTheMarkers) {
  // The earliest place wins, not the order of the markers: "x<A>[a]" gives 1. In the text
  // x"<tab>"y[a]" the quote at 1 sits inside a field and pairs with the one at 3, across the tab,
  // so the marker at 5 is outside quotes and is found.
  const struct {
    const char* text;
    std::size_t at;
  } cases[] = {
      {"ab[a]c", 2}, {"x<A>[a]", 1}, {"[a><A>", 3}, {"<a[A]", 2}, {"[a]", 0},
      {"", std::string_view::npos}, {"[", std::string_view::npos}, {"<a", std::string_view::npos},
      {"[b]<x>[a", std::string_view::npos}, {"[[a]", 1},
      // A quote that opens a field begins a literal, which a mark inside
      // does not end; a quote inside a field pairs with the next one.
      {"x\t\"y[a]\"[a]", 8}, {"a\"\"\t\"[a]\"", std::string_view::npos}, {"x\"\t\"y[a]\"", 5},
      {"x\"y,\"z[a]\"", 6},
  };
  for (const auto& c : cases) {
    const MarkerHit hit = find_first_marker(c.text, kMarkers);
    EXPECT_EQ(hit.at, c.at) << c.text;
    EXPECT_EQ(hit.length, c.at == std::string_view::npos ? 0u : 3u) << c.text;
  }
}

TEST(MarkerSplit, CutsAtEveryMarkerAndSkipsEmptyPieces) {
  std::vector<std::string> pieces;
  // Tabs and commas at the front of a piece are dropped, those at its end stay: "\t,\tthree[a>x"
  // becomes "three[a>x", while "one\t" keeps its tab. Nothing lies between "[A]" and "[a]", so no
  // piece is handed out there.
  for_each_marked_entry("[a]\tone\t[A][a],two<a>\t,\tthree[a>x<A>four\t", kMarkers,
                 [&](const char* piece) { pieces.emplace_back(piece); });
  EXPECT_EQ(pieces, (std::vector<std::string>{"one\t", "two", "three[a>x", "four\t"}));
}

class LongRows : public ::testing::Test {
 protected:
  void Read(const std::string& text) {
    view.PushBlock(view.root, "");
    view.ParseModelText(text.c_str());
  }
  // Boxes do not count as trunks, so after a trunk line followed by its boxes this is still that
  // trunk.
  XTrunk* Last() const { return view.GetTrunk(view.trunk_count - 1); }

  // Declared before view, which takes its handle.
  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
};

// Rows cut at each of the four markers, with the separators a writer puts
// after a marker, empty pieces and bracket texts that are no marker.
TEST_F(LongRows, AttributeRowsOfOneLineAsWritten) {
  Read("trunk,name=A\r\natr\t[a]\tn1\tv[a>1\t\tkept\t[A][a],n2\t<a\t\t<a>\tn3\tv3\t=f\t<A>\tN1\tagain\t[a]\tn4\t4\r\n");
  const AttributeRows& rows = Last()->attributes;
  // Five entries give four rows. "N1" matches n1 in any letter case and replaces its value "v[a>1"
  // with "again", while the row keeps its place, its spelling and its trailing text "kept".
  ASSERT_EQ(rows.count(), 4);
  const struct {
    const char* name;
    const char* value;
    const char* formula;
    const char* trailing;
  } want[] = {{"n1", "again", "", "kept"}, {"n2", "<a", "", ""}, {"n3", "v3", "=f", ""}, {"n4", "4", "", ""}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rows.at(i).name, want[i].name) << i;
    EXPECT_EQ(rows.at(i).value, want[i].value) << i;
    EXPECT_EQ(rows.at(i).formula, want[i].formula) << i;
    EXPECT_EQ(rows.at(i).trailing, want[i].trailing) << i;
  }
}

TEST_F(LongRows, PoseAndStageEntriesOfOneLineInOrder) {
  Read("trunk,name=A,camera=4\r\nbox,name=arm,camera=4\r\nbox,name=leg,camera=4\r\nbox,name=head,camera=4\r\n"
       "pose3\t0\t1\t0\topen\tarm\t1\t0\t0\t0\t0\t0\t[p]\tleg\t2\t0\t0\t0\t0\t0\t<P>[P]\thead\t3\t0\t0\t0\t0\t0\t<p>\r\n"
       "stage3\t2\t1\tup\t0\t0\t9\t0\t0\t0\t[P]\t3\t0\tdown\t0\t0\t8\t0\t0\t0\t<p>\t4\t0\tover\t0\t0\t7\t0\t0\t0\r\n"
       "stage2\t[p]a\t<p>b\t[P]\t<P>c\r\n");
  const PoseRows& rows = Last()->pose_rows;
  // Markers on a pose line part the entries of one row, but on a stage line each piece becomes a
  // row of its own: 1 pose + 3 stages + 3 stages from the second stage line = 7.
  ASSERT_EQ(rows.count(), 7);
  ASSERT_EQ(rows.at(0).count(), 3);
  const char* entries[] = {"arm", "leg", "head"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rows.at(0).entries[static_cast<std::size_t>(i)].name, entries[i]) << i;
    EXPECT_DOUBLE_EQ(rows.at(0).entries[static_cast<std::size_t>(i)].position[0], i + 1) << i;
  }
  const char* stages[] = {"up", "down", "over"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rows.at(i + 1).kind, kStageKind) << i;
    EXPECT_EQ(rows.at(i + 1).name, stages[i]) << i;
    // A stage keeps its position in its first entry; the third coordinates in the text are 9, 8
    // and 7.
    EXPECT_DOUBLE_EQ(rows.at(i + 1).entries[0].position[2], 9 - i) << i;
  }
  for (int i = 4; i < 7; ++i) EXPECT_EQ(rows.at(i).kind, kStageKind) << i;
}

// All rows of a trunk on one line, as a program other than this one may
// write them: reading the line takes time linear in its length.
TEST(OneLineOfRows, ReadInTimeLinearInTheRows) {
  const auto measure = [](int rows) {
    std::string text = "trunk,name=A\r\natr";
    for (int i = 0; i < rows; ++i) text += "\tr" + std::to_string(i) + "\t" + std::to_string(i) + "\t\t[a]";
    // Comes after all other rows and must still find r1, ignoring case, so the count stays at rows
    // and only the value of row 1 changes. A lookup that walked through the rows for each new one
    // would make the time grow with their square.
    text += "\tR1\tone\r\n";
    OwnerWindow owner;
    XView view{owner.handle(), nullptr};
    view.PushBlock(view.root, "");
    // Started after the text and the view are built, so that only the parsing is measured.
    const test_support::CpuStopwatch stopwatch;
    view.ParseModelText(text.c_str());
    const double seconds = stopwatch.seconds();
    const AttributeRows& read = view.GetTrunk(1)->attributes;
    EXPECT_EQ(read.count(), rows);
    EXPECT_EQ(read.at(1).value, "one");
    const std::string last = "r" + std::to_string(rows - 1);
    EXPECT_EQ(read.Find(last.c_str()), rows - 1);
    EXPECT_EQ(read.at(rows - 1).value, std::to_string(rows - 1));
    return seconds;
  };
  const test_support::GrowthTimes times = test_support::growth_times(measure, 20'000);
  EXPECT_TRUE(times.Linear()) << times;
}

// Rows followed by "#del" rows that erase every second one: the read takes
// time linear in the rows, and leaves the others in order.
TEST(DeletedRows, ReadInTimeLinearInTheRows) {
  const auto measure = [](int rows) {
    std::string text = "trunk,name=A\r\n";
    for (int i = 0; i < rows; ++i) text += "atr\tr" + std::to_string(i) + "\t" + std::to_string(i) + "\t\t[a]\r\n";
    // Erases r0, r2, r4 and so on, named with a capital R to match in any letter case.
    for (int i = 0; i < rows; i += 2) text += "atr\tR" + std::to_string(i) + "\t#del\t\t[a]\r\n";
    OwnerWindow owner;
    XView view{owner.handle(), nullptr};
    view.PushBlock(view.root, "");
    const test_support::CpuStopwatch stopwatch;
    view.ParseModelText(text.c_str());
    const double seconds = stopwatch.seconds();
    const AttributeRows& read = view.GetTrunk(1)->attributes;
    // Holds for an even number of rows only. With 10'000 rows 5'000 stay: r1 moves to 0, r3 to 1,
    // and the last, r9999, to 4'999. Find must give these new places, not those from before the
    // erasing.
    EXPECT_EQ(read.count(), rows / 2);
    EXPECT_EQ(read.Find("r0"), -1);
    EXPECT_EQ(read.Find("r3"), 1);
    EXPECT_EQ(read.at(1).value, "3");
    const std::string last = "r" + std::to_string(rows - 1);
    EXPECT_EQ(read.Find(last.c_str()), rows / 2 - 1);
    return seconds;
  };
  const test_support::GrowthTimes times = test_support::growth_times(measure, 10'000);
  EXPECT_TRUE(times.Linear()) << times;
}

}  // namespace
