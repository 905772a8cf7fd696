/*
 * Tests a list of attribute rows in which an erased row may stay as a hole until something needs
 * the rows closed up. A seeded random run applies the same operations to the list and to a plain
 * vector and expects equal answers, so the vector sets the rules. Smaller cases then pin the
 * numbering around holes, repeated names and the cost of erasing many rows through SetAttribute.
 * Names are matched without regard to case, and the first matching row wins.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/text/heap_string.h"
#include "scene/tree/attribute_rows.h"
#include "scene/tree/xtrunk.h"
#include "tests/scene/tree/scene_fixture.h"
#include "tests/support/growth_time.h"

namespace {

using scene_test::SceneFixture;

// The rows as a plain list that moves the later rows up at every erasure.
struct PlainRows {
  std::vector<AttributeRow> rows;
  // Scans from the top with the case-blind comparison, so of several rows with one name the lowest
  // number is returned, and -1 when none matches.
  int Find(const char* name) const {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (str_compare_nocase(rows[i].name.c_str(), name) == 0) return static_cast<int>(i);
    return -1;
  }
};

// Erased rows wait as holes while rows are erased, edited and appended by
// name; every answer is the one of a list closed at each erasure: numbers
// found below, between and above the holes, and the rows themselves.
TEST(AttributeRowHoles, AnswerAsRowsMovedUpAtOnce) {
  // Ten names for thousands of steps make repeats common. The two-byte names end in the bytes of
  // the letters A and a, which a case fold working byte by byte would take for equal.
  const char* const names[] = {"a", "A", "b", "c", "\x83\x41", "\x83\x61", "d", "cost", "E", "f"};
  AttributeRows rows;
  PlainRows plain;
  // The fixed seed gives the same sequence on each run, so the step number in a failure message
  // can be reached again.
  std::mt19937 random(89);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int step = 0; step < 6000; ++step) {
    const char* name = names[pick(10)];
    const int n = rows.count();
    const std::string mark = std::to_string(step);
    switch (pick(16)) {
      // Five of sixteen picks append, against four that may erase, so the list tends to grow and
      // holes form among many rows.
      case 0: case 1: case 2: case 3: case 4:
        rows.Append({name, mark, "", ""});
        plain.rows.push_back({name, mark, "", ""});
        break;
      case 5: case 6: case 7: {
        const int at = plain.Find(name);
        ASSERT_EQ(rows.EraseFirst(name), at >= 0) << step;
        if (at >= 0) plain.rows.erase(plain.rows.begin() + at);
        break;
      }
      case 8: case 9: {
        const int at = plain.Find(name);
        const bool found = rows.EditFirst(name, [&](std::string& value, std::string& formula, std::string& trailing) {
          value = mark;
          formula = "=" + mark;
          trailing = "t" + mark;
        });
        ASSERT_EQ(found, at >= 0) << step;
        if (at >= 0) {
          AttributeRow& row = plain.rows[static_cast<std::size_t>(at)];
          row.value = mark;
          row.formula = "=" + mark;
          row.trailing = "t" + mark;
        }
        break;
      }
      case 10:
        if (n > 0) {
          const int at = pick(3) == 0 ? n - 1 : pick(n);
          rows.Erase(at);
          plain.rows.erase(plain.rows.begin() + at);
        }
        break;
      case 11:
        if (n > 0) {
          const int at = pick(2) == 0 ? n - 1 : pick(n);
          rows.SetValue(at, mark);
          plain.rows[static_cast<std::size_t>(at)].value = mark;
        }
        break;
      case 12:
        if (n > 1) {
          const int a = pick(n), b = pick(n);
          rows.Swap(a, b);
          std::swap(plain.rows[static_cast<std::size_t>(a)], plain.rows[static_cast<std::size_t>(b)]);
        }
        break;
      case 13:
        if (n > 0) {
          const int at = pick(n);
          rows.Set(at, name, mark, "");
          plain.rows[static_cast<std::size_t>(at)].Set(name, mark, "");
        }
        break;
      case 14: {
        const char* probe = names[pick(10)];
        ASSERT_EQ(rows.Find(probe), plain.Find(probe)) << "step " << step << ": " << probe;
        break;
      }
      default:
        // Reached by one pick in sixteen and then passed one time in forty: about 6000 / 640, or
        // nine, clears in the run.
        if (pick(40) == 0) {
          rows.Clear();
          plain.rows.clear();
        }
    }
    ASSERT_EQ(rows.count(), static_cast<int>(plain.rows.size())) << step;
    // Reading rows by number can close the holes, so the full comparison waits 97 steps and lets
    // erasures pile up in between.
    if (step % 97 != 0) continue;
    for (int i = 0; i < rows.count(); ++i) {
      const AttributeRow& want = plain.rows[static_cast<std::size_t>(i)];
      ASSERT_EQ(rows.at(i).name, want.name) << step << " row " << i;
      ASSERT_EQ(rows.at(i).value, want.value) << step << " row " << i;
      ASSERT_EQ(rows.at(i).formula, want.formula) << step << " row " << i;
      ASSERT_EQ(rows.at(i).trailing, want.trailing) << step << " row " << i;
    }
  }
}

// Rows numbered without closing the holes: before the first, after the
// last, and between them (which closes them).
TEST(AttributeRowHoles, NumbersAroundTheHoles) {
  AttributeRows rows;
  for (int i = 0; i < 10; ++i) rows.Append({"r" + std::to_string(i), std::to_string(i), "", ""});
  ASSERT_TRUE(rows.EraseFirst("R3"));
  ASSERT_TRUE(rows.EraseFirst("r6"));
  EXPECT_FALSE(rows.EraseFirst("r6"));
  EXPECT_EQ(rows.count(), 8);
  // With r3 and r6 gone, r7 moves from 7 to 5 and r4 from 4 to 3. The two names between the holes
  // come last, because finding them closes the holes and the earlier lookups need them open.
  const struct {
    const char* name;
    int index;
  } cases[] = {{"r2", 2}, {"r0", 0}, {"r7", 5}, {"r9", 7}, {"r3", -1}, {"r4", 3}, {"r5", 4}};
  for (const auto& c : cases) EXPECT_EQ(rows.Find(c.name), c.index) << c.name;
  const char* values[] = {"0", "1", "2", "4", "5", "7", "8", "9"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rows.at(i).value, values[i]) << i;
  EXPECT_EQ(rows.Append({"r10", "10", "", ""}), 8);
}

// The name's next row takes its place when its first row goes.
TEST(AttributeRowHoles, ARepeatedNameFallsToItsNextRow) {
  AttributeRows rows;
  for (const char* name : {"x", "y", "X", "z", "x"}) rows.Append({name, name, "", ""});
  // x y X z x becomes y X z x, then y z x, then y z, so the answers go 1, 2, -1.
  ASSERT_TRUE(rows.EraseFirst("x"));
  EXPECT_EQ(rows.Find("x"), 1);
  EXPECT_EQ(rows.at(1).name, "X");
  ASSERT_TRUE(rows.EraseFirst("X"));
  EXPECT_EQ(rows.Find("x"), 2);
  ASSERT_TRUE(rows.EraseFirst("x"));
  EXPECT_EQ(rows.Find("x"), -1);
  EXPECT_EQ(rows.count(), 2);
}

// "#del" erases a row through SetAttribute: erasing every second row of
// many takes time linear in their number.
TEST(AttributeRowHoles, ErasingRowsTakesTimeLinearInTheRows) {
  const auto measure = [](int rows) {
    SceneFixture s;
    XTrunk* t = s.NewTrunk("t");
    std::vector<std::string> names;
    for (int i = 0; i < rows; ++i) {
      names.push_back("row" + std::to_string(i));
      t->attributes.Append({names.back(), std::to_string(i), "", ""});
    }
    // Starts after the rows are built, so the time covers the erasures alone.
    const test_support::CpuStopwatch stopwatch;
    for (int i = 0; i < rows; i += 2) t->SetAttribute(names[static_cast<std::size_t>(i)].c_str(), "#DEL", "");
    const double seconds = stopwatch.seconds();
    // Needs an even number of rows: of ten, rows 1, 3, 5, 7 and 9 stay, the last at 10 / 2 - 1 =
    // 4.
    EXPECT_EQ(t->attributes.count(), rows / 2);
    EXPECT_EQ(t->attributes.Find("row0"), -1);
    EXPECT_EQ(t->attributes.Find(names.back().c_str()), rows / 2 - 1);
    EXPECT_EQ(t->attributes.at(1).value, "3");
    return seconds;
  };
  const test_support::GrowthTimes times = test_support::growth_times(measure, 10'000);
  EXPECT_TRUE(times.Linear()) << times;
}

}  // namespace
