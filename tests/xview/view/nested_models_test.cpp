// Models nested as deep as their files go, on real EGL pictures: read,
// placed, drawn and saved in time linear in their size and without
// running out of stack; and the parts marked while such a model is read.
#include <fstream>
#include <sstream>
#include <string>

#include "common/text/heap_string.h"
#include "platform/path_map.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/growth_time.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/view/view_pixels.h"

namespace {

using namespace view_test;

// A red box of side 1000 about the origin.
constexpr const char* kRedBox = "box,-500,-500,-500,,,,,,0,,,,1000,1000,1000,,,,,,1,255,0,0,,,,,,,,,\r\n";

// `depth` trunks, each inside the last; the deepest holds the red box.
std::string nested_model(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) {
    text += "trunk,name=t" + std::to_string(i) + "\r\n";
    if (i + 1 < depth) text += "{\r\n";
  }
  text += kRedBox;
  for (int i = 1; i < depth; ++i) text += "}\r\n";
  return text;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

int count_of(const std::string& text, const std::string& line) {
  int count = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++count;
  return count;
}

int reddish_pixels(const XView& view) {
  int count = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) count += reddish(pixel(*view.main_dc, x, y)) ? 1 : 0;
  return count;
}

class NestedModels : public ::testing::Test {
 protected:
  void SetUp() override { platform::path_map().map_drive('K', temp.path()); }
  void TearDown() override { platform::path_map().clear(); }

  test_support::TempDir temp;
  xview_test::OwnerWindow owner{kSize, kSize};
};

TEST_F(NestedModels, AreReadPlacedDrawnAndSavedInTimeLinearInTheirDepth) {
  const auto measure = [&](int depth) {
    const std::string in = (temp.path() / "deep.fig").string();
    const std::string out = (temp.path() / "saved.fig").string();
    std::ofstream(in, std::ios::binary) << nested_model(depth);
    XView view{owner.handle(), nullptr};
    view.background_colour = kWindowsGreen;
    view.flight_time = 0;
    view.LayoutWindows(0, kSize, kSize);
    const test_support::CpuStopwatch stopwatch;
    EXPECT_EQ(view.OpenModelAndShow("K:\\deep.fig"), 1);
    view.Redraw(0);
    view.SetRootModified();
    EXPECT_EQ(view.SaveModel(out.c_str(), 0), 1);
    const double seconds = stopwatch.seconds();

    EXPECT_EQ(view.trunk_count, depth + 1);
    const XTrunk* deepest = view.GetTrunk(view.trunk_count - 1);
    EXPECT_STREQ(deepest->head_record().name, ("t" + std::to_string(depth - 1)).c_str());
    int levels = 0;
    for (const XTrunk* t = deepest; t->parent != nullptr; t = t->parent) ++levels;
    EXPECT_EQ(levels, depth);
    EXPECT_GT(reddish_pixels(view), kSize * kSize / 8) << "the deepest box drawn";
    const std::string saved = read_file(out);
    EXPECT_EQ(count_of(saved, "{\r\n"), depth - 1);
    EXPECT_EQ(count_of(saved, "}\r\n"), depth - 1);
    EXPECT_NE(saved.find("t" + std::to_string(depth - 1)), std::string::npos);
    return seconds;
  };
  const test_support::GrowthTimes times = test_support::growth_times(measure, 10'000);
  EXPECT_TRUE(times.Linear()) << times;
}

// A read keeps the part found for each trunk it marks; a part that a
// trunk comes to lie in, by a move or a new reference, still takes the mark.
TEST_F(NestedModels, MarksDuringAReadReachThePartTheTrunkLiesInNow) {
  XView view{owner.handle(), nullptr};
  const auto make = [&](const char* name, XTrunk* parent) {
    XTrunk* t = view.GetTrunk(view.NewTrunk(nullptr, nullptr, nullptr, nullptr, name));
    t->SetParent(parent);
    return t;
  };
  XTrunk* a = make("a", view.root);
  XTrunk* b = make("b", a);
  XTrunk* c = make("c", b);
  XTrunk* part = make("part", view.root);
  part->PutAttribute("#frefer", "K:\\part.fig", "", 1);
  view.ClearModifiedFlags(view.root);
  view.BeginRead();
  view.MarkModified(c);
  EXPECT_EQ(view.root->modified, 1);
  EXPECT_EQ(a->modified, 0);

  a->PutAttribute("#frefer", "K:\\a.fig", "", 1);  // a becomes a part
  view.MarkModified(c);
  EXPECT_EQ(a->modified, 1);

  b->SetParent(part);  // b and c move into the other part
  view.ClearModifiedFlags(view.root);
  view.MarkModified(c);
  EXPECT_EQ(part->modified, 1);

  view.ClearModifiedFlags(view.root);
  make("d", c);
  EXPECT_EQ(part->modified, 1) << "a trunk added below c";
  EXPECT_EQ(a->modified, 0);
  view.EndRead();
}

}  // namespace
