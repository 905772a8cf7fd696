// Item shapes drawn from batches give their floats back; read again, they
// are made by the item's generator as its build made them, bit for bit,
// without changing the item or a build under way. A build writes the
// floats from the records straight, the refill through a primitive: both
// make the same entity.
#include "lib3d/gl/gl_structure.h"
#include "scene/record/cobjecta.h"
#include "tests/lib3d/same_sets.h"
#include "tests/scene/bridge/bridge_view.h"
#include "tests/scene/support/line_columns.h"
#include "tests/scene/tree/scene_fixture.h"

#include "common/text/heap_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace scene_test {
namespace {

// One item to generate: the keyword of its line, the text of the columns to set by number, and the
// outline or bend data, null where the kind needs none.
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

// Builds one item for each row of kKinds in a single trunk, so items[i] belongs to kKinds[i] and
// every test starts with shapes that have not been drawn yet.
class ItemRefill : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view.ready());
    // Must be set before the first Build, which makes its shape through the host's bridge.
    scene.host.bridge = &view.bridge();
    XTrunk* trunk = scene.NewTrunk("t");
    for (const Kind& kind : kKinds) {
      XLeaves* item = trunk->item(trunk->AddItem());
      item->record().ParseLine(make_line(kind.word, kind.columns).c_str());
      // str_set takes the old string and returns the one to keep, so the result has to be stored
      // back.
      if (kind.poldat != nullptr) item->record().poldat = str_set(item->record().poldat, kind.poldat);
      item->Build(nullptr);
      ASSERT_NE(item->primitive, nullptr) << kind.word;
      items.push_back(item);
    }
  }
  // Looked up afresh on each call, because a test may give the item another primitive. The item
  // must have one.
  CO3duGLEntity& Entity(const XLeaves* item) const { return *CO3duGLStructure::EntityOf(item->primitive); }
  // Asks for all parts, floats included. On a shape whose floats were dropped this is the call
  // that brings them back, so calling it changes what FloatsDropped() answers.
  CO3duPrimitive Read(const XLeaves* item) {
    CO3duPrimitive p;
    view.model().GetPrimitive(item->primitive, p, O3DU_PART_ALL);
    return p;
  }

  BridgeView view;
  SceneFixture scene;
  std::vector<XLeaves*> items;
};

// Takes a copy of each shape while its floats are still there, renders to make them go, then reads
// again and compares.
TEST_F(ItemRefill, EveryKindReadsBackBitForBitAfterItsFloatsWent) {
  std::vector<CO3duPrimitive> before;
  std::vector<int> faces;
  for (XLeaves* item : items) {
    // Has to happen before the render below; afterwards a read would already return refilled
    // floats and the comparison would prove nothing.
    before.push_back(Read(item));
    faces.push_back(item->face_count());
  }
  view.render();
  // All shapes are checked before the first is read, since reading brings floats back.
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_TRUE(Entity(items[i]).FloatsDropped()) << i;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A refill runs the item's generator again, and the generator must not leave a new volume or
    // face count in the item.
    const double volume = items[i]->volume;
    EXPECT_TRUE(lib3d_test::same_sets(Read(items[i]), before[i])) << kKinds[i].word << " " << i;
    EXPECT_FALSE(Entity(items[i]).FloatsDropped());
    EXPECT_EQ(items[i]->face_count(), faces[i]);
    EXPECT_EQ(items[i]->volume, volume);
  }
}

// The refill needs the generator's face records, and the bridge's store may hold those of a
// half-finished build at that moment. One square is left in the store, a refill is forced, and the
// square must still be the only record.
TEST_F(ItemRefill, ARefillLeavesABuildUnderWayAlone) {
  view.render();
  ASSERT_TRUE(Entity(items[0]).FloatsDropped());
  const ScenePoint square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  view.bridge().ClearFaceRecords();
  view.bridge().AddFaceRecord(square, 4, nullptr, nullptr, nullptr, 0);
  Read(items[0]);
  EXPECT_FALSE(Entity(items[0]).FloatsDropped());
  ASSERT_EQ(view.bridge().face_records().count(), 1);
  // The count alone could be right by chance; 4 points on the record show that it is still the
  // square.
  EXPECT_EQ(view.bridge().face_records()[0].point_count(), 4);
  // The generator's strokes must not stay behind in the bridge either.
  EXPECT_EQ(view.bridge().stroke_lists().count(), 0);
  view.bridge().ClearFaceRecords();
}

TEST_F(ItemRefill, ShapesThatCannotBeMadeAgainKeepTheirFloats) {
  // Pastes bring files and texts that may have changed since the build.
  XLeaves* pasted = items[0];
  // Set after the build, so the shape itself is unchanged: the render has to look at the item's
  // record when it decides whether the floats may go.
  pasted->record().paste_count = 1;
  view.render();
  EXPECT_FALSE(Entity(pasted).FloatsDropped());
  pasted->record().paste_count = 0;
  // Drawn in the same render, so one item that keeps its floats does not hold back the others.
  EXPECT_TRUE(Entity(items[1]).FloatsDropped());
}

// The item's record still describes a box of 1000 by 800 by 600, but its shape is made from a box
// of half size 1. If these floats were dropped, the generator would bring back the wrong box.
TEST_F(ItemRefill, AShapeMadeFromOtherRecordsThanTheGeneratorsKeepsItsFloats) {
  XLeaves* item = items[0];
  const BoxFaces faces = box_faces({0, 0, 0}, 1, 0x0000ff);
  CBusMDL& bridge = view.bridge();
  item->ClearFaces();
  bridge.ClearFaceRecords();
  for (std::size_t i = 0; i < faces.points.size(); ++i)
    bridge.AddFaceRecord(faces.points[i].data(), 4, &faces.colour, faces.normals[i].data(), nullptr, 0);
  // BuildPrimitive works from the records now in the store; the result is stored in the item
  // because Entity() finds the shape through it.
  item->primitive = bridge.BuildPrimitive(item);
  bridge.ClearFaceRecords();
  view.render();
  EXPECT_FALSE(Entity(item).FloatsDropped());
  EXPECT_TRUE(Entity(items[1]).FloatsDropped());
}

// Two entities hold the same sets, looks and floats, bit for bit.
::testing::AssertionResult same_entity(const CO3duGLEntity& a, const CO3duGLEntity& b) {
  // Checked first, so that an index valid in a is valid in b as well.
  if (a.m_sets.GetSize() != b.m_sets.GetSize()) return ::testing::AssertionFailure() << "set count";
  // Bytes rather than values: 0.0 and -0.0 count as different.
  auto same = [](const void* x, const void* y, std::size_t bytes) { return std::memcmp(x, y, bytes) == 0; };
  for (int i = 0; i < a.m_sets.GetSize(); ++i) {
    const CO3duGLTrianglePolygons& x = a.m_sets[i];
    const CO3duGLTrianglePolygons& y = b.m_sets[i];
    // The count of x serves both sides. That holds because the floats are read only while alike is
    // true, which includes equal vertex counts.
    const auto n = static_cast<std::size_t>(x.m_vertexCount);
    // The start offsets are compared too, so the sets must be laid out alike in their entities and
    // not just hold equal numbers.
    bool alike = x.m_positionsAt == y.m_positionsAt && x.m_normalsAt == y.m_normalsAt &&
                 x.m_vertexCount == y.m_vertexCount && x.m_look == y.m_look && x.m_regions == y.m_regions &&
                 x.m_lineWidth == y.m_lineWidth && x.m_glMode == y.m_glMode && x.m_indexed == y.m_indexed &&
                 x.m_colorMode == y.m_colorMode && x.m_indicesInRange == y.m_indicesInRange &&
                 x.m_normalsUniform == y.m_normalsUniform && a.IndexCount(x) == b.IndexCount(y) &&
                 same(&a.Look(x), &b.Look(y), sizeof(CO3duGLLook));
    // Positions are compared as one block of three floats per vertex; an empty set has nothing to
    // compare.
    alike = alike && (n == 0 || same(a.Positions(x), b.Positions(y), 3 * n * sizeof(float)));
    // Normals, colours and texture coordinates go through the per-vertex accessors, which give a
    // value for a vertex however the set stores it. The loop ends at the first difference.
    for (std::size_t v = 0; alike && v < n; ++v) {
      const int k = static_cast<int>(v);
      alike = same(a.Normal(x, k), b.Normal(y, k), 3 * sizeof(float)) &&
              same(a.Colour(x, k), b.Colour(y, k), 4 * sizeof(float)) &&
              same(a.TexCoord(x, k), b.TexCoord(y, k), 2 * sizeof(float));
    }
    if (!alike) return ::testing::AssertionFailure() << "set " << i;
  }
  return ::testing::AssertionSuccess();
}

// The item's shape as a primitive filled with its sets' vertices, the way
// shapes made by hand are added.
_OfuPosition* add_filled(CBusMDL& bridge, const CO3duPolygonList& sets, int faces, double transparency) {
  CO3duPrimitive primitive;
  primitive.m_polygonList = sets;
  // Item 0 and hit setting 0: the shape belongs to no item. The face count is given apart because
  // the list may hold stroke sets after the faces.
  return bridge.AddItemShape(primitive, 0, faces, transparency, 0);
}

// Compares the two ways to an entity for each kind: the one Build made, and one filled from the
// sets the generator gives again.
TEST_F(ItemRefill, EveryKindBuildsTheEntityAFilledPrimitiveGives) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    CO3duPolygonList sets;
    // Gives the sets without replacing the item's shape, so Entity(items[i]) below is still the
    // one from SetUp.
    ASSERT_TRUE(items[i]->RemakeShapeSets(sets)) << kKinds[i].word;
    _OfuPosition* filled = add_filled(view.bridge(), sets, items[i]->face_count(), 0);
    ASSERT_NE(filled, nullptr);
    EXPECT_TRUE(same_entity(Entity(items[i]), *CO3duGLStructure::EntityOf(filled))) << kKinds[i].word;
  }
}

// Covers by hand the record forms the generators may not produce: with and without normals,
// coordinates, texture or colour, a triangle among squares, shortened lists, and an empty stroke
// list. Both ways start from the same records.
TEST_F(ItemRefill, RecordsOfEveryFormBuildTheEntityAFilledPrimitiveGives) {
  CBusMDL& bridge = view.bridge();
  bridge.ClearFaceRecords();
  // The negative zeros are there for the byte comparison: a path that loses the sign, for instance
  // by adding 0, is caught.
  const ScenePoint square[4] = {{-0.0, 0, 0}, {1, -0.0, 0}, {1, 1, 0}, {0, 1, -0.0}};
  const ScenePoint normals[4] = {{0, 0, 1}, {-0.0, 0, 1}, {0, 0.6, 0.8}, {0, 0, 1}};
  const double uv[8] = {0, 0, 1, 0, 1, 1, 0, -0.5};
  MaterialColor red = colour_of(0xff0000, 0.4);
  MaterialColor textured = red;
  // Differs from red in the texture alone, so a path that compares only colours when it groups
  // faces would be noticed.
  textured.texture_id = 2;
  MaterialColor bare = colour_of(0x00ff00);
  bare.texture_id = -1;
  MaterialColor shiny = red;
  shiny.specular = 0.25;
  bridge.AddFaceRecord(square, 4, &red, normals, uv, 0);
  bridge.AddFaceRecord(square, 4, &textured, normals, uv, 1);  // the same material, now textured
  bridge.AddFaceRecord(square, 3, &textured, nullptr, nullptr, 0);
  bridge.AddFaceRecord(square, 4, &bare, nullptr, uv, 0);
  bridge.AddFaceRecord(square, 4, &shiny, normals, nullptr, 0);
  bridge.AddFaceRecord(square, 4, nullptr, normals, uv, 1);
  // A face moved after it was added may keep fewer normals or coordinates.
  bridge.face_records()[4].normals.resize(2);
  bridge.face_records()[3].texture_coords.resize(3);
  StrokeListStore& strokes = bridge.stroke_lists();
  strokes.AddStrokeList();
  strokes.commit();  // no points
  strokes.AddStrokeList();
  for (const ScenePoint& p : square) strokes.add_point(p);
  strokes.commit();

  CO3duPolygonList sets;
  // One set for each face record and stroke list, faces first, as FillItemSets expects the list to
  // be sized already.
  sets.SetSize(bridge.face_records().count() + strokes.count(), -1);
  BoundingBox filled_box;
  bbox_reset(&filled_box);
  bridge.FillItemSets(sets, filled_box);
  XLeaves* carrier = items[0];
  // Reads the same records a second time, so the stores may not be cleared between FillItemSets
  // and this call. The item receives the bounding box, checked below.
  _OfuPosition* built = bridge.BuildPrimitive(carrier);
  ASSERT_NE(built, nullptr);
  // Given the transparency of the first record, 0.4, and a face count without the strokes.
  _OfuPosition* filled = add_filled(bridge, sets, bridge.face_records().count(), red.trans);
  ASSERT_NE(filled, nullptr);
  bridge.ClearFaceRecords();

  EXPECT_TRUE(same_entity(*CO3duGLStructure::EntityOf(built), *CO3duGLStructure::EntityOf(filled)));
  EXPECT_EQ(carrier->box_min.x, filled_box.min.x);
  EXPECT_EQ(carrier->box_max.y, filled_box.max.y);
  // Equal entities should also read back equally, so both shapes go once more through
  // GetPrimitive.
  CO3duPrimitive a, b;
  view.model().GetPrimitive(built, a, O3DU_PART_ALL);
  view.model().GetPrimitive(filled, b, O3DU_PART_ALL);
  EXPECT_TRUE(lib3d_test::same_sets(a, b));
}

}  // namespace
}  // namespace scene_test
