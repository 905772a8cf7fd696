// The one primitive every item's shape is built in: nothing of an earlier
// build may reach a later shape.
#include "scene/bridge/shape_scratch.h"
#include "tests/scene/bridge/bridge_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace scene_test {
namespace {

// Sets as an earlier build leaves them: every field away from a new set's.
void spoil(CO3duPrimitive& primitive) {
  for (int i = 0; i < primitive.m_polygonList.GetSize(); ++i) {
    CO3duTrianglePolys& set = primitive.m_polygonList[i];
    set.m_type = O3DU_LINE_LIST;
    set.m_materialMode = O3DU_SPHERE_MAP;
    set.m_lineWidth = 7.0f;
    set.m_textureNo = 3;
    set.m_material.power = 100.0f;
    set.m_material.emissive = {0.5f, 0.5f, 0.5f, 0.5f};
    set.m_indexList.Add(_R3idVertexIndex{{0, 1, 2}});
    // The sizes differ from set to set, so leftover vertices would not pass for a uniform default.
    set.m_vertexList.SetSize(10 + i, -1);
  }
}

// Compares with a default-constructed set, so the expectations follow the class's own defaults.
// The vertex count is not looked at here; the test with real shapes compares it after the sets are
// filled.
void expect_fresh(const CO3duTrianglePolys& set, int i) {
  const CO3duTrianglePolys fresh;
  EXPECT_EQ(set.m_type, fresh.m_type) << i;
  EXPECT_EQ(set.m_materialMode, fresh.m_materialMode) << i;
  EXPECT_EQ(set.m_lineWidth, fresh.m_lineWidth) << i;
  EXPECT_EQ(set.m_textureNo, fresh.m_textureNo) << i;
  EXPECT_EQ(set.m_material.power, fresh.m_material.power) << i;
  EXPECT_EQ(set.m_material.emissive.a, fresh.m_material.emissive.a) << i;
  EXPECT_EQ(set.m_material.diffuse.g, fresh.m_material.diffuse.g) << i;
  EXPECT_EQ(set.m_indexList.GetSize(), 0) << i;
}

TEST(ShapeScratch, SetsStartAsNewOnesWhetherFewerOrMore) {
  ShapeScratch scratch;
  spoil(scratch.Begin(4));

  // Fewer sets than before: the two that stay were both spoiled and have to be reset, not just
  // kept.
  CO3duPrimitive& fewer = scratch.Begin(2);
  ASSERT_EQ(fewer.m_polygonList.GetSize(), 2);
  for (int i = 0; i < 2; ++i) expect_fresh(fewer.m_polygonList[i], i);
  spoil(fewer);

  // Growing again mixes all the cases: sets 0 and 1 were spoiled twice, 2 and 3 only in the first
  // round, before the list shrank, and 4 was not used before.
  CO3duPrimitive& more = scratch.Begin(5);
  ASSERT_EQ(more.m_polygonList.GetSize(), 5);
  for (int i = 0; i < 5; ++i) expect_fresh(more.m_polygonList[i], i);
}

// The shape of a small plain item, read back whole.
struct Small {
  // Holds copies, so that one reading can still be compared after later builds have gone through
  // the shared primitive.
  std::vector<CO3duTrianglePolys> sets;
};

Small read_all(CBusMDL& bridge, _OfuPosition* position) {
  const CO3duPrimitive p = read_primitive(*bridge.Modelar(), position, O3DU_PART_ALL);
  Small out;
  for (int i = 0; i < p.m_polygonList.GetSize(); ++i) out.sets.push_back(p.m_polygonList[i]);
  return out;
}

// Two triangles of three points without normals or texture coordinates,
// and one stroke behind them.
_OfuPosition* build_small(CBusMDL& bridge, std::uint64_t item) {
  // Starts from an empty record list, so that records 0 and 1 below are the two triangles added
  // here.
  bridge.ClearFaceRecords();
  const ScenePoint a[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const ScenePoint b[3] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}};
  const MaterialColor colour = colour_of(0x00ff00);
  bridge.AddFaceRecord(a, 3, &colour, nullptr, nullptr, 0);
  bridge.AddFaceRecord(b, 3, &colour, nullptr, nullptr, 0);
  StrokeListStore& strokes = bridge.stroke_lists();
  strokes.AddStrokeList();
  strokes.add_point({0, 0, 2});
  strokes.add_point({1, 1, 2});
  strokes.commit();
  // Two faces and one stroke make three sets. The faces come first, and AddItemShape is told their
  // number, 2.
  CO3duPrimitive& primitive = bridge.build_shape().Begin(3);
  BoundingBox box;
  bbox_reset(&box);
  for (int i = 0; i < 2; ++i) {
    const FaceRecord& f = bridge.face_records()[i];
    bridge.FillFacePolygon(primitive.m_polygonList[i], f.colour, 0, 3, f.points.data(), nullptr, nullptr, box);
  }
  // Both builds commit the same two points, so list 0 describes the same stroke in either of them.
  const StrokeList& line = strokes.list(0);
  bridge.FillStrokePolygon(primitive.m_polygonList[2], line.colour, 1, 1.0, 0, 2, line.points.data());
  _OfuPosition* position = bridge.AddItemShape(primitive, item, 2, 0, 0);
  // The reference f and the points it leads to are no longer needed, as the shape has been added.
  // Clearing keeps these records out of the next build.
  bridge.ClearFaceRecords();
  return position;
}

TEST(ShapeScratch, AShapeBuiltAfterALargerOneHoldsOnlyItsOwnSets) {
  BridgeView view;
  ASSERT_TRUE(view.ready());
  CBusMDL& bridge = view.bridge();
  // The reference is taken before the large item, while no textured or wide build has touched the
  // primitive.
  const Small first = read_all(bridge, build_small(bridge, 1));

  // A larger, textured item with wide strokes goes through the same primitive.
  const BoxFaces big = box_faces({0, 0, 0}, 5, 0xff0000, 0.5);
  std::vector<ScenePoint> wide;
  for (int k = 0; k < 40; ++k) wide.push_back({k * 1.0, 2.0, 3.0});
  MaterialColor textured = big.colour;
  textured.texture_id = 2;
  bridge.ClearFaceRecords();
  // One u, v pair for each of the four corners of a face.
  const double uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  for (std::size_t i = 0; i < big.points.size(); ++i)
    bridge.AddFaceRecord(big.points[i].data(), 4, &textured, big.normals[i].data(), uv, 1);
  // Six box faces and one stroke: more sets than the small item's three, and with four-point faces
  // and a 40-point stroke also more vertices per set. This gives a later, smaller build something
  // to inherit if a reset is missed.
  CO3duPrimitive& large = bridge.build_shape().Begin(7);
  BoundingBox box;
  bbox_reset(&box);
  for (int i = 0; i < 6; ++i) {
    const FaceRecord& f = bridge.face_records()[i];
    bridge.FillFacePolygon(large.m_polygonList[i], f.colour, 1, 4, f.points.data(), f.normals.data(),
                           f.texture_coords.data(), box);
  }
  bridge.FillStrokePolygon(large.m_polygonList[6], 0x0000ff, 5, 2.0, 0.5, 40, wide.data());
  ASSERT_NE(bridge.AddItemShape(large, 2, 6, 0.5, 0), nullptr);

  // Same geometry as the first build under another item number, so a difference can only come from
  // what was built in between.
  const Small again = read_all(bridge, build_small(bridge, 3));
  // Three sets are expected again; seven would mean that the large item's list was not shortened.
  // This has to be fatal, as the loop indexes both vectors by the first one's size.
  ASSERT_EQ(again.sets.size(), first.sets.size());
  for (std::size_t i = 0; i < first.sets.size(); ++i) {
    const CO3duTrianglePolys& x = first.sets[i];
    const CO3duTrianglePolys& y = again.sets[i];
    EXPECT_EQ(y.m_type, x.m_type) << i;
    EXPECT_EQ(y.m_materialMode, x.m_materialMode) << i;
    EXPECT_EQ(y.m_textureNo, x.m_textureNo) << i;
    EXPECT_EQ(y.m_lineWidth, x.m_lineWidth) << i;
    EXPECT_EQ(y.m_material.power, x.m_material.power) << i;
    // The large item was added half transparent, so an alpha carried over would show here.
    EXPECT_EQ(y.m_material.diffuse.a, x.m_material.diffuse.a) << i;
    // Fatal as well, because the loop below reads both vertex lists up to the first one's size.
    ASSERT_EQ(y.m_vertexList.GetSize(), x.m_vertexList.GetSize()) << i;
    for (int v = 0; v < x.m_vertexList.GetSize(); ++v) {
      const _R3idVertex& p = x.m_vertexList[v];
      const _R3idVertex& q = y.m_vertexList[v];
      EXPECT_EQ(q.position.x, p.position.x);
      EXPECT_EQ(q.position.z, p.position.z);
      // The small faces are filled with null normals and texture coordinates, while the large ones
      // had both. Values left in reused vertices would turn up in these fields.
      EXPECT_EQ(q.normal.y, p.normal.y);
      EXPECT_EQ(q.normal.z, p.normal.z);
      EXPECT_EQ(q.texture.x, p.texture.x);
      EXPECT_EQ(q.texture.y, p.texture.y);
      EXPECT_EQ(q.color.a, p.color.a);
    }
  }
}

}  // namespace
}  // namespace scene_test
