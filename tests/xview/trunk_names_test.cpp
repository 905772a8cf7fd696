// Names made for trunks without one: the time stamp and the lowest counter
// no trunk's name takes, whichever way a name was given, changed or
// dropped; and a model of unnamed trunks opens as fast as a named one.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/text/heap_string.h"
#include "platform/clock.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/growth_time.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;

constexpr platform::LocalTime kWhen{2026, 12, 6, 12, 16, 30, 0, 123};

// The name made with that counter at kWhen.
std::string Made(int counter) {
  char name[64];
  std::snprintf(name, sizeof name, "z-20261212-163000-123-%02d", counter);
  return name;
}

class MadeNames : public ::testing::Test {
 protected:
  // A new trunk without a name, named as the reader names it.
  std::string NameNewTrunk() {
    XTrunk* trunk = view.GetTrunk(view.NewTrunk(nullptr, nullptr, nullptr, nullptr, ""));
    trunk->EnsureName();
    return trunk->head_record().name.get();
  }
  XTrunk* NewTrunk(const std::string& name) {
    return view.GetTrunk(view.NewTrunk(nullptr, nullptr, nullptr, nullptr, name.c_str()));
  }

  platform::ManualClock clock{*platform::from_local_time(kWhen)};
  platform::ScopedClock installed{clock};
  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
};

// Every way a trunk's own name changes, each seen by the names in use:
// taken by a trunk, a name is never made again; given up, it is the lowest
// free one again.
TEST_F(MadeNames, EveryWayOfRenamingATrunkIsSeen) {
  using Rename = std::function<void(XView&, XTrunk*, const std::string&)>;
  const struct {
    const char* way;
    Rename rename;
  } ways[] = {
      {"the #name attribute",
       [](XView&, XTrunk* t, const std::string& n) { t->SetAttribute("#name", n.c_str(), "", ""); }},
      {"a trunk line read into the head record",
       [](XView&, XTrunk* t, const std::string& n) { t->head_record().ParseLine(("trunk,,,,,,,,,,,,,,,,,,,,,,,,,,,,," + n).c_str()); }},
      {"a key=value line read into the head record",
       [](XView&, XTrunk* t, const std::string& n) { t->head_record().ParseKeyValueLine(("trunk,name=" + n).c_str()); }},
      {"one key set", [](XView&, XTrunk* t, const std::string& n) { t->head_record().SetKeyValue("name", n.c_str()); }},
      {"the head item built from another record",
       [](XView& v, XTrunk* t, const std::string& n) {
         COBJECTA* record = v.NewObjectRecord(&t->head_record(), t);
         record->name.Set(n.c_str());
         t->head()->Build(record);
         v.DeleteObjectRecord(record);
       }},
      {"the head item renamed", [](XView&, XTrunk* t, const std::string& n) { t->head()->Rename(n.c_str()); }},
      {"the head item's property row",
       [](XView& v, XTrunk* t, const std::string& n) {
         v.ShapePropertyList(t->head(), nullptr, nullptr, 29, 0, n.c_str(), 0, nullptr);
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    view.ResetModel();
    XTrunk* trunk = NewTrunk("first");
    w.rename(view, trunk, "Z" + Made(0).substr(1));
    ASSERT_STRCASEEQ(trunk->head_record().name, Made(0).c_str());
    EXPECT_EQ(NameNewTrunk(), Made(1));
    w.rename(view, trunk, "other");
    ASSERT_STREQ(trunk->head_record().name, "other");
    EXPECT_EQ(NameNewTrunk(), Made(0));
  }
}

TEST_F(MadeNames, TrunksGoneGiveTheirNamesBack) {
  const struct {
    const char* way;
    std::function<void(XView&, XTrunk*)> remove;
  } ways[] = {
      {"deleted", [](XView& v, XTrunk* t) { v.DeleteTrunkAt(t->number, 1); }},
      {"deleted with its parent", [](XView& v, XTrunk* t) { v.DeleteTrunkTree(t->parent, 1); }},
      {"not real", [](XView& v, XTrunk* t) {
         t->not_real = 1;
         v.RemoveNotRealTrunks();
       }},
      {"the model reset", [](XView& v, XTrunk*) { v.ResetModel(); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    view.ResetModel();
    XTrunk* parent = NewTrunk("parent");
    XTrunk* trunk = NewTrunk(Made(0));
    trunk->SetParent(parent);
    EXPECT_EQ(NameNewTrunk(), Made(1));
    w.remove(view, trunk);
    EXPECT_EQ(NameNewTrunk(), Made(0));
  }
}

// Only trunks' own names count, in any letter case; the lowest free
// counter is found again below the last one made; the counter has two
// digits at least; a new millisecond starts again at 0.
TEST_F(MadeNames, LowestFreeCounterOfTrunkNamesOnly) {
  XTrunk* trunk = NewTrunk("t");
  XLeaves* item = trunk->item(trunk->AddItem());
  item->record().name.Set(Made(0).c_str());
  COBJECTA* scratch = view.NewObjectRecord(nullptr, trunk);
  scratch->name.Set(Made(0).c_str());
  EXPECT_EQ(NameNewTrunk(), Made(0));
  view.DeleteObjectRecord(scratch);

  NewTrunk("Z" + Made(1).substr(1));
  EXPECT_EQ(NameNewTrunk(), Made(2));
  XTrunk* third = view.GetTrunk(view.trunk_count - 1);
  for (int k = 3; k < 100; ++k) NameNewTrunk();
  EXPECT_EQ(NameNewTrunk(), "z-20261212-163000-123-100");
  third->SetAttribute("#name", "#del", "", "");
  EXPECT_EQ(NameNewTrunk(), Made(2));
  EXPECT_EQ(NameNewTrunk(), "z-20261212-163000-123-101");

  clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(NameNewTrunk(), "z-20261212-163000-124-00");
}

// The names of a model of unnamed trunks, each with a box, opened from a
// file: every trunk named in read order.
class UnnamedModel : public ::testing::Test {
 protected:
  double OpenSeconds(int trunks, bool named) {
    std::string text;
    for (int i = 0; i < trunks; ++i)
      text += (named ? "trunk,name=t" + std::to_string(i) : std::string("trunk")) + "\r\nbox\r\n";
    const std::string path = folder.write("model.fig", text).string();
    OwnerWindow owner;
    XView view{owner.handle(), nullptr};
    const test_support::CpuStopwatch stopwatch;
    EXPECT_EQ(view.OpenModelFile(path.c_str(), 1), 1);
    const double seconds = stopwatch.seconds();
    EXPECT_EQ(view.trunk_count, trunks + 1);
    const std::vector<int> looked_at = {1, trunks / 2, trunks};
    for (int k : looked_at) {
      const std::string expected = named ? "t" + std::to_string(k - 1) : Made(k - 1);
      EXPECT_STREQ(view.GetTrunk(k)->head_record().name, expected.c_str()) << k;
    }
    return seconds;
  }

  platform::ManualClock clock{*platform::from_local_time(kWhen)};
  platform::ScopedClock installed{clock};
  test_support::TempDir folder;
};

TEST_F(UnnamedModel, OpensInTimeLinearInItsTrunks) {
  const auto linear = [](double small, double large) { return large < small * 5 * test_support::kGrowthMargin; };
  const test_support::PairedTimes times = test_support::best_times_until(
      [&] { return OpenSeconds(20'000, false); }, [&] { return OpenSeconds(100'000, false); }, linear);
  EXPECT_TRUE(linear(times.first, times.second)) << "20,000: " << times.first << " s, 100,000: " << times.second << " s";
}

TEST_F(UnnamedModel, OpensWithinTwiceTheTimeOfANamedOne) {
  const auto within_twice = [](double named, double unnamed) { return unnamed < named * 2; };
  const test_support::PairedTimes times = test_support::best_times_until(
      [&] { return OpenSeconds(100'000, true); }, [&] { return OpenSeconds(100'000, false); }, within_twice);
  EXPECT_TRUE(within_twice(times.first, times.second))
      << "named: " << times.first << " s, unnamed: " << times.second << " s";
}

}  // namespace
