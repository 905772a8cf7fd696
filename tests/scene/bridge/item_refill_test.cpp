// Item shapes drawn from batches give their floats back; read again, they
// are made by the item's generator as its build made them, bit for bit,
// without changing the item or a build under way.
#include "lib3d/gl/gl_structure.h"
#include "scene/record/cobjecta.h"
#include "tests/lib3d/same_sets.h"
#include "tests/scene/bridge/bridge_view.h"
#include "tests/scene/support/line_columns.h"
#include "tests/scene/tree/scene_fixture.h"

#include "common/text/heap_string.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace scene_test {
namespace {

struct Kind {
  const char* word;
  std::map<int, std::string> columns;
  const char* poldat;
};

// Every generated kind, a bent tube among them.
const Kind kKinds[] = {
    {"box", {{13, "1000"}, {14, "800"}, {15, "600"}}, nullptr},
    {"ball", {{13, "1000"}, {14, "1000"}, {15, "1000"}}, nullptr},
    {"hankyuu", {{13, "1000"}, {38, "5;5"}}, nullptr},
    {"sui", {{13, "200"}, {15, "300"}, {18, "24"}}, nullptr},
    {"cylinder", {{13, "200"}, {15, "300"}, {18, "24"}}, nullptr},
    {"cylinder", {{13, "200"}, {15, "1000"}, {18, "24"}}, "magari;500;90;24;"},
    {"kaiten", {{33, "0;0;100;0;100;200;0;200;0;0;"}}, nullptr},
    {"poly", {{15, "50"}}, "0;0;0;100;100;100;100;0;"},
    {"hpoly", {{15, "30"}, {17, "3"}}, "0;0;100;0;100;100;"},
    {"zpoly", {{15, "0"}}, "10;20;0;110;20;0;110;20;50;10;20;50;"},
    {"d3poly", {{15, "50"}}, "0;0;0;100;0;0;100;100;0;0;100;0;"},
};

class ItemRefill : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view.ready());
    scene.host.bridge = &view.bridge();
    XTrunk* trunk = scene.NewTrunk("t");
    for (const Kind& kind : kKinds) {
      XLeaves* item = trunk->item(trunk->AddItem());
      item->record().ParseLine(make_line(kind.word, kind.columns).c_str());
      if (kind.poldat != nullptr) item->record().poldat = str_set(item->record().poldat, kind.poldat);
      item->Build(nullptr);
      ASSERT_NE(item->primitive, nullptr) << kind.word;
      items.push_back(item);
    }
  }
  CO3duGLEntity& Entity(const XLeaves* item) const { return *CO3duGLStructure::EntityOf(item->primitive); }
  CO3duPrimitive Read(const XLeaves* item) {
    CO3duPrimitive p;
    view.model().GetPrimitive(item->primitive, p, O3DU_PART_ALL);
    return p;
  }

  BridgeView view;
  SceneFixture scene;
  std::vector<XLeaves*> items;
};

TEST_F(ItemRefill, EveryKindReadsBackBitForBitAfterItsFloatsWent) {
  std::vector<CO3duPrimitive> before;
  std::vector<int> faces;
  for (XLeaves* item : items) {
    before.push_back(Read(item));
    faces.push_back(item->face_count());
  }
  view.render();
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_TRUE(Entity(items[i]).FloatsDropped()) << i;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const double volume = items[i]->volume;
    EXPECT_TRUE(lib3d_test::same_sets(Read(items[i]), before[i])) << kKinds[i].word << " " << i;
    EXPECT_FALSE(Entity(items[i]).FloatsDropped());
    EXPECT_EQ(items[i]->face_count(), faces[i]);
    EXPECT_EQ(items[i]->volume, volume);
  }
}

TEST_F(ItemRefill, ARefillLeavesABuildUnderWayAlone) {
  view.render();
  ASSERT_TRUE(Entity(items[0]).FloatsDropped());
  const ScenePoint square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  view.bridge().ClearFaceRecords();
  view.bridge().AddFaceRecord(square, 4, nullptr, nullptr, nullptr, 0);
  Read(items[0]);
  EXPECT_FALSE(Entity(items[0]).FloatsDropped());
  ASSERT_EQ(view.bridge().face_records.count(), 1);
  EXPECT_EQ(view.bridge().face_records[0].point_count(), 4);
  EXPECT_EQ(view.bridge().stroke_lists.count(), 0);
  view.bridge().ClearFaceRecords();
}

TEST_F(ItemRefill, ShapesThatCannotBeMadeAgainKeepTheirFloats) {
  // Pastes bring files and texts that may have changed since the build.
  XLeaves* pasted = items[0];
  pasted->record().paste_count = 1;
  view.render();
  EXPECT_FALSE(Entity(pasted).FloatsDropped());
  pasted->record().paste_count = 0;
  EXPECT_TRUE(Entity(items[1]).FloatsDropped());
}

TEST_F(ItemRefill, AShapeMadeFromOtherRecordsThanTheGeneratorsKeepsItsFloats) {
  XLeaves* item = items[0];
  const BoxFaces faces = box_faces({0, 0, 0}, 1, 0x0000ff);
  CBusMDL& bridge = view.bridge();
  item->ClearFaces();
  bridge.ClearFaceRecords();
  for (std::size_t i = 0; i < faces.points.size(); ++i)
    bridge.AddFaceRecord(faces.points[i].data(), 4, &faces.colour, faces.normals[i].data(), nullptr, 0);
  item->primitive = bridge.BuildPrimitive(item);
  bridge.ClearFaceRecords();
  view.render();
  EXPECT_FALSE(Entity(item).FloatsDropped());
  EXPECT_TRUE(Entity(items[1]).FloatsDropped());
}

}  // namespace
}  // namespace scene_test
