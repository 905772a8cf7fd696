// Items opened into a view with its 3D model leave their faces out until
// something reads them: the open, the first picture, the redraw, a pick and
// the save work out none beyond the picked item, and faces worked out later
// are the ones the build's generator pass makes, bit for bit, for every
// generator kind.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "scene/bridge/cbusmdl.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/generator_table.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/scene/support/face_bits.h"
#include "tests/scene/support/line_columns.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

namespace fs = std::filesystem;
using scene_test::face_area_sum;
using scene_test::face_bits;
using scene_test::FaceBits;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

std::string line(const std::string& kind, const std::map<int, std::string>& columns) {
  return scene_test::make_line(kind, columns) + "\r\n";
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The samples and one item of every generator kind, in their variants from
// the generator tests (domes, sweeps, shells, bends, holes), one per trunk.
std::string every_kind_model() {
  using Columns = std::map<int, std::string>;
  const std::pair<const char*, Columns> items[] = {
      {"box", {{13, "300"}, {14, "200"}, {15, "100"}}},
      {"box", {{13, "300"}, {14, "200"}, {15, "100"}, {16, "0.0001"}, {17, "0.0001"}, {19, "40"}, {20, "-30"}}},
      {"box", {{13, "0"}, {14, "-5"}, {15, "0"}, {22, "10"}}},
      {"box", {{13, "300"}, {14, "200"}, {15, "100"}, {18, "111"}, {21, "1"}}},
      {"ball", {{13, "1000"}}},
      {"ball", {{13, "1000"}, {14, "500"}, {15, "250"}, {18, "24"}}},
      {"ball", {{13, "1000"}, {17, "90;45;30;150"}, {38, "10"}}},
      {"ball", {{13, "1000"}, {17, "0;0;30;150"}, {19, "-1"}}},
      {"hankyuu", {{13, "1000"}, {14, "600"}, {15, "400"}, {17, "120;-30"}, {38, "5;5"}}},
      {"sui", {{13, "200"}, {15, "300"}, {17, "90"}, {38, "5"}}},
      {"sui", {{13, "200"}, {15, "300"}, {38, "100;0"}, {21, "1"}}},
      {"cylinder", {{13, "200"}, {15, "300"}, {18, "24"}}},
      {"cylinder", {{13, "200"}, {15, "300"}, {17, "90;0"}, {18, "24"}, {38, "5"}}},
      {"cylinder", {{13, "200"}, {15, "300"}, {18, "24"}, {20, "1"}, {16, "100"}}},
      {"cylinder", {{13, "200"}, {15, "1000"}, {18, "24"}, {33, "magari;500;90;24;"}}},
      {"poly", {{15, "50"}, {33, "0;0;0;100;100;100;100;0;"}}},
      {"poly", {{15, "50"}, {33, "0;0;0;100;100;100;100;0;|||2|1;2;|3;4;5;6;"}}},
      {"poly", {{15, "-100"}, {33, "0;0;0;100;100;100;100;0;"}}},
      {"hpoly", {{15, "30"}, {17, "3"}, {33, "0;0;100;0;100;100;"}}},
      {"zpoly", {{15, "0"}, {33, "10;20;0;110;20;0;110;20;50;10;20;50;"}}},
      {"d3poly", {{15, "50"}, {20, "5"}, {33, "0;0;0;100;0;0;100;100;0;0;100;0;"}}},
      {"kaiten", {{17, "90;30"}, {20, "-1"}, {33, "0;0;100;0;100;200;0;200;0;0;"}}},
      {"kaiten", {{16, "2;0.5"}, {38, "10"}, {33, "0;0;100;0;100;200;0;200;0;0;"}}},
      {"kaiten", {{16, "0;0;1;2;1"}, {21, "1"}, {33, "100;0;100;100;100;200;"}}},
  };
  const fs::path samples = fs::path(KOBU_SAMPLES_DIR);
  std::string text = read_text(samples / "room.fig") + read_text(samples / "block.fig");
  int n = 0;
  for (const auto& [kind, columns] : items) {
    const Columns trunk = {{1, std::to_string(2000 * (n % 5))}, {2, std::to_string(2000 * (n / 5))},
                           {29, "k" + std::to_string(n)}};
    text += line("trunk", trunk);
    text += line(kind, columns);
    ++n;
  }
  return text;
}

class FacesWhenAsked : public ::testing::Test {
 protected:
  FacesWhenAsked() {
    view.LayoutWindows(0, kWidth, kHeight);
    view.flight_time = 0;
  }
  ~FacesWhenAsked() override { fs::remove_all(folder); }

  void Open(const std::string& text) {
    fs::create_directories(folder);
    const fs::path path = folder / "model.fig";
    std::ofstream(path, std::ios::binary) << text;
    ASSERT_NE(view.OpenModelAndShow(path.string().c_str()), 0);
  }
  // The items with a solid, head items left out.
  std::vector<XLeaves*> Items() {
    std::vector<XLeaves*> out;
    for (int t = 1; t < view.trunk_count; ++t)
      for (int i = 1; i < view.GetTrunk(t)->item_count(); ++i) out.push_back(view.GetTrunk(t)->item(i));
    return out;
  }
  int WithFaces() {
    int n = 0;
    for (XLeaves* item : Items()) n += item->faces_when_asked() ? 0 : 1;
    return n;
  }

  fs::path folder = fs::temp_directory_path() / ("kobu-faces-" + std::to_string(::getpid()));
  xview_test::OwnerWindow owner{kWidth, kHeight};
  XView view{owner.handle(), nullptr};
};

TEST_F(FacesWhenAsked, OpenDrawPickAndSaveWorkOutNoFacesBeyondThePickedItem) {
  Open(every_kind_model());
  ASSERT_GE(Items().size(), 29u);
  EXPECT_EQ(WithFaces(), 0);
  view.Redraw(0);
  view.Redraw(0);
  EXPECT_EQ(WithFaces(), 0);

  // The statistics count left-out faces as the faces themselves would.
  view.CountModelElements();
  EXPECT_EQ(WithFaces(), 0);
  const std::vector<int> left_out(std::begin(view.statistics), std::end(view.statistics));
  EXPECT_GT(left_out[10], left_out[7]);  // shown triangles outnumber shown faces

  int trunk = -1, item = -1, face = -1;
  view.PickAt(pack_window_point(kWidth / 2, kHeight / 2), &trunk, &item, &face, 1, 0, nullptr);
  ASSERT_GT(trunk, 0);
  ASSERT_GE(item, 1);
  EXPECT_LE(WithFaces(), 1);
  for (XLeaves* other : Items()) {
    if (other != view.GetTrunk(trunk)->item(item)) {
      EXPECT_TRUE(other->faces_when_asked());
    }
  }

  view.root->modified = 1;
  ASSERT_NE(view.SaveModel((folder / "saved.fig").string().c_str(), 1), 0);
  EXPECT_LE(WithFaces(), 1);

  // The software engine paints every face.
  view.engine = 1;
  view.Redraw(0);
  EXPECT_EQ(WithFaces(), static_cast<int>(Items().size()));
  view.CountModelElements();
  EXPECT_EQ(std::vector<int>(std::begin(view.statistics), std::end(view.statistics)), left_out);
}

TEST_F(FacesWhenAsked, FacesWorkedOutLaterAreTheBuildsOwnBitForBit) {
  Open(every_kind_model());
  CBusMDL& bridge = *view.bridge;
  int full_builds = 0;
  for (XLeaves* item : Items()) {
    SCOPED_TRACE(std::to_string(item->owner->number) + " " + std::to_string(item->record().kind));
    ASSERT_TRUE(item->faces_when_asked());
    // Built as the shape alone, but for the bent tube, which turns its top.
    if (!item->CanBuildShapeOnly()) {
      ++full_builds;
      EXPECT_TRUE(item->HasBendItem());
    }
    const std::array<double, 5> measures{item->bottom_area, item->volume, item->length, item->height,
                                         item->face_area};
    const std::vector<MaterialColor> colours = item->face_colours.blocks();
    const std::vector<FaceBits> later = face_bits(*item);
    EXPECT_FALSE(item->faces_when_asked());
    EXPECT_EQ(face_bits(*item), later);  // they stay
    EXPECT_EQ((std::array<double, 5>{item->bottom_area, item->volume, item->length, item->height, item->face_area}),
              measures);

    // The build's generator pass, faces kept.
    item->ClearFaces();
    item->ResetMatrices();
    bridge.ClearFaceRecords();
    ASSERT_EQ(generator_for_kind(item->record().kind)(item), 1);
    const std::vector<FaceBits> built = face_bits(*item);
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(later, built);
    scene_test::expect_same_area(face_area_sum(*item), measures[4]);
    // The records the shape was made of carry the numbering the faces give.
    ASSERT_EQ(static_cast<std::size_t>(bridge.face_records().count()), colours.size());
    for (int r = 0; r < bridge.face_records().count(); ++r)
      EXPECT_EQ(bridge.face_records()[r].colour.rgb, colours[static_cast<std::size_t>(r)].rgb) << r;
    EXPECT_EQ(item->face(item->face_count() - 1)->last_record, bridge.face_records().count() - 1);
    bridge.ClearFaceRecords();
  }
  EXPECT_EQ(full_builds, 1);
}

TEST_F(FacesWhenAsked, AColourChangeWorksTheFacesOutWithTheColourTheyWereBuiltWith) {
  Open(line("trunk", {{29, "t"}}) + line("box", {{13, "300"}, {14, "200"}, {15, "100"}, {22, "255"}}));
  XLeaves& box = *view.GetTrunk(1)->item(1);
  ASSERT_TRUE(box.faces_when_asked());
  const int built = box.record().colour.rgb;
  box.SetParam(23, 200);  // green
  ASSERT_NE(box.record().colour.rgb, built);
  EXPECT_FALSE(box.faces_when_asked());
  EXPECT_EQ(box.face(0)->colour, built);
  // A new build takes the new colour, and leaves the faces out again.
  box.Build(nullptr);
  EXPECT_TRUE(box.faces_when_asked());
  EXPECT_EQ(box.face(0)->colour, box.record().colour.rgb);
}

TEST_F(FacesWhenAsked, PastedItemsKeepTheirFacesAndClearedItemsHaveNone) {
  Open(line("trunk", {{29, "t"}}) + line("box", {{13, "300"}, {14, "200"}, {15, "100"}, {31, "A;3;clear;|"}}) +
       line("box", {{13, "300"}, {14, "200"}, {15, "100"}}));
  XLeaves& pasted = *view.GetTrunk(1)->item(1);
  XLeaves& plain = *view.GetTrunk(1)->item(2);
  EXPECT_FALSE(pasted.faces_when_asked());
  EXPECT_EQ(pasted.face_count(), 5);  // the cleared face is left out
  ASSERT_TRUE(plain.faces_when_asked());
  plain.ClearFaces();
  EXPECT_FALSE(plain.faces_when_asked());
  EXPECT_EQ(plain.face_count(), 0);
}

}  // namespace
