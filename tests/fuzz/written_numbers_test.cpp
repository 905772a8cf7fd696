// The fuzz targets' check of the numbers a model writes, on the rows of
// poses, stages and attributes: a number that spells an infinity or NaN
// aborts, wherever it stands in the row; a name, or an attribute value the
// outside text spelled so too, does not.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/view_under_fuzz.h"
#include "fuzz/written_numbers.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

struct Row {
  const char* what;
  std::string_view text;
  std::optional<std::string_view> outside = std::string_view("trunk");
};

TEST(FiniteRowsCheck, PassesFiniteNumbersBesideTextsThatSpellSuchWords) {
  const Row rows[] = {
      {"pose3, names", "pose3\t0\t0.5\t1\tnan\tinf\t1\t2\t3\t4\t5\t6\t[p]\tinfo\t1\t2\t3\t4\t5\t6\t[p]"},
      {"stage3, names", "stage3\t2\t1\tnan\t1\t2\t3\t4\t5\t6\t[p]\t2\t0\tInfinity\t1\t2\t3\t4\t5\t6\t[p]\t"},
      {"atr, a name and a formula", "atr\tnan\t12\t=inf\t[a]\tinf\t-3.5\t\t[a]"},
      {"atr, a value the outside text spelled", "atr\tcost\tnan\t\t[a]", "trunk\tname=a\r\natr\tcost\tnan"},
      {"a line of another kind, kept as read", "trk,nanumedup,,,,,,,,,,,,,,,,,,,,,,,,,,,,,"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fuzz::require_finite_numbers(row.text, {fuzz::PolygonData::kText, row.outside});
  }
}

TEST(FiniteRowsCheckDeathTest, AbortsOnEveryNumberOfARowThatIsNotFinite) {
  const Row rows[] = {
      {"pose3 duration", "pose3\t0\tnan\t1\twave\tb\t1\t2\t3\t4\t5\t6\t[p]"},
      {"pose3 curve", "pose3\t0\t0.5\t-inf\twave\tb\t1\t2\t3\t4\t5\t6\t[p]"},
      {"pose3 first entry, x", "pose3\t0\t0.5\t1\twave\tb\t-nan\t2\t3\t4\t5\t6\t[p]"},
      {"pose3 first entry, turn about z", "pose3\t0\t0.5\t1\twave\tb\t1\t2\t3\t4\t5\tinf\t[p]"},
      {"pose3 second entry, x", "pose3\t0\t0.5\t1\twave\tb\t1\t2\t3\t4\t5\t6\t[p]\tc\tNAN\t2\t3\t4\t5\t6\t[p]"},
      {"pose3 second entry, turn about z", "pose3\t0\t0.5\t1\twave\tb\t1\t2\t3\t4\t5\t6\t[p]\tc\t1\t2\t3\t4\t5\tinf\t[p]"},
      {"stage3 duration", "stage3\tinf\t1\tgo\t1\t2\t3\t4\t5\t6\t[p]\t"},
      {"stage3 curve", "stage3\t2\tnan\tgo\t1\t2\t3\t4\t5\t6\t[p]\t"},
      {"stage3 first entry, x", "stage3\t2\t1\tgo\tnan\t2\t3\t4\t5\t6\t[p]\t"},
      {"stage3 first entry, turn about z", "stage3\t2\t1\tgo\t1\t2\t3\t4\t5\t-inf\t[p]\t"},
      {"stage3 second entry, duration", "stage3\t2\t1\tgo\t1\t2\t3\t4\t5\t6\t[p]\tnan\t1\tback\t1\t2\t3\t4\t5\t6\t[p]\t"},
      {"stage3 second entry, x", "stage3\t2\t1\tgo\t1\t2\t3\t4\t5\t6\t[p]\t2\t1\tback\tinf\t2\t3\t4\t5\t6\t[p]\t"},
      {"atr value", "atr\tcost\tnan\t\t[a]"},
      {"atr second value", "atr\tcost\t12\t\t[a]\tarea\t-inf\t=sum;area\t[a]"},
      {"box x", "box\tnan\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t100\t100\t100\t0\t0\t0\t0\t0\t1\t64\t64\t64\t0\t0\t0\t0.7\tb"},
  };
  for (const Row& row : rows) {
    EXPECT_DEATH(fuzz::require_finite_numbers(row.text, {fuzz::PolygonData::kText, row.outside}),
                 "not finite was written")
        << row.what;
  }
}

// The same rows as the view writes them, from values it holds.
constexpr std::string_view kModel =
    "trunk\tname=t\tcamera=4\r\n"
    "box\tname=b\tcamera=4\r\n"
    "atr\tcost\t12\t\t[a]\r\n"
    "pose3\t0\t0.5\t1\twave\tb\t1\t2\t3\t4\t5\t6\t[p]\r\n"
    "stage3\t2\t1\tgo\t1\t2\t3\t4\t5\t6\t[p]\t\r\n";

// A fresh view holding the model; its trunk is the root's first child.
XView& ModelView() {
  XView& view = fuzz::fresh_view();
  view.ReleaseBlockStack(1);
  view.load_mode = 1;
  view.ParseTextUnder(view.root, std::string(kModel));
  return view;
}

PoseRow& RowOfKind(XTrunk& trunk, int kind) {
  for (int i = 0; i < trunk.pose_rows.count(); ++i)
    if (trunk.pose_rows.at(i).kind == kind) return trunk.pose_rows.at(i);
  ADD_FAILURE() << "no row of kind " << kind;
  return trunk.pose_rows.at(0);
}

// Lines that made only templates are kept as read and written back so: a
// trunk line of a template spelling "naN" where a number stands is the
// reader's text, read as 0 where it made the template.
TEST(FiniteRowsCheck, PassesRecordLinesKeptAsRead) {
  constexpr std::string_view kTemplates =
      "notreal\r\n"
      "box\r\n"
      "trunk,naN,,,,,,,,,,,,,,,,,,,x,,,,,,x,,\r\n"
      "box,inf,,,,,,,,,,,,,,,,,,,,,,,,,,,,b\r\n";
  XView& view = fuzz::fresh_view();
  view.ReleaseBlockStack(1);
  view.load_mode = 1;
  view.ParseTextUnder(view.root, std::string(kTemplates));
  view.RemoveNotRealTrunks();
  std::string written;
  view.WriteTrunkTreeText(view.root, &written, 1, 1);
  ASSERT_NE(written.find("trunk,naN,"), std::string::npos) << written;
  ASSERT_NE(written.find("box,inf,"), std::string::npos) << written;
  fuzz::require_finite_model(view);
}

TEST(FiniteRowsCheckDeathTest, AbortsOnRowsTheViewWritesFromValuesNotFinite) {
  const fuzz::WrittenFrom from{fuzz::PolygonData::kText, kModel};
  fuzz::require_finite_model(ModelView(), from);

  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    std::function<void(XTrunk&)> make;
  } cases[] = {
      {"a pose's duration", [](XTrunk& t) { RowOfKind(t, kPoseKind).duration = kNaN; }},
      {"a pose's placement", [](XTrunk& t) { RowOfKind(t, kPoseKind).entries[0].rotation[2] = -kInf; }},
      {"a stage's curve", [](XTrunk& t) { RowOfKind(t, kStageKind).curve = kInf; }},
      {"a stage's placement", [](XTrunk& t) { RowOfKind(t, kStageKind).entries[0].position[0] = kNaN; }},
      {"an attribute's total", [](XTrunk& t) { t.attributes.SetValue(0, std::to_string(kInf)); }},
  };
  for (const auto& c : cases) {
    EXPECT_DEATH(
        {
          XView& view = ModelView();
          c.make(*view.root->child(0));
          fuzz::require_finite_model(view, from);
        },
        "not finite was written")
        << c.what;
  }
}

}  // namespace
