// Shapes drawn from batches or from buffers of their own give their floats
// back when their source can make them again. Whatever reads them afterwards (read-back, pick,
// extents, shadows, material changes, edits) must see exactly what a
// container that kept them sees.
#include "tests/lib3d/gl_test_scene.h"
#include "tests/lib3d/kept_source.h"
#include "tests/lib3d/same_sets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using lib3d_test::flat_material;
using lib3d_test::GlView;
using lib3d_test::KeptSource;
using lib3d_test::same_sets;

_R3idVertex vertex(double x, double y, double z, double nx, double ny, double nz) {
  _R3idVertex v;
  v.position = OfuVector3(x, y, z);
  v.normal = OfuVector3(nx, ny, nz);
  return v;
}

CO3duPrimitive one_set(int type, const _OfuMaterial& material, std::vector<_R3idVertex> vertices, double x) {
  CO3duPrimitive p;
  p.m_polygonList.SetSize(1, -1);
  CO3duTrianglePolys& set = p.m_polygonList[0];
  set.m_type = type;
  set.m_material = material;
  for (const _R3idVertex& v : vertices) set.m_vertexList.Add(v);
  p.m_matrix.m[12] = x;
  return p;
}

// Every kind of set: fans, lists, strips with per-vertex colours and
// normals, indexed triangles, lines, points, a textured and a translucent
// set (drawn on their own, so kept).
std::vector<CO3duPrimitive> every_kind() {
  std::vector<CO3duPrimitive> shapes;
  shapes.push_back(lib3d_test::cube(0.3f, flat_material(0.8f, 0.2f, 0.2f)));
  shapes.back().m_matrix.m[12] = -1.2;
  shapes.push_back(lib3d_test::facing_quad(0, 0.3, flat_material(0.2f, 0.8f, 0.2f)));
  shapes.back().m_matrix.m[12] = 1.2;
  CO3duPrimitive strip = one_set(O3DU_TRIANGLE_STRIP, flat_material(0.9f, 0.9f, 0.9f),
                                 {vertex(-0.3, 0, 0.3, 0, -1, 0), vertex(-0.3, 0, -0.3, 0.1, -1, 0),
                                  vertex(0.3, 0, 0.3, 0, -1, 0.1), vertex(0.3, 0, -0.3, -0.1, -1, 0)},
                                 0);
  strip.m_polygonList[0].m_materialMode = 1;
  for (int i = 0; i < 4; ++i) strip.m_polygonList[0].m_vertexList[i].color = {0.25f * i, 0.5f, 1 - 0.2f * i, 1};
  shapes.push_back(strip);
  CO3duPrimitive mesh = one_set(O3DU_INDEXED_TRIANGLES, flat_material(0.2f, 0.2f, 0.8f),
                                {vertex(0, 0, 0.5, 0, -1, 0), vertex(0.2, 0, 0.7, 0, -1, 0), vertex(-0.2, 0, 0.7, 0, -1, 0)},
                                0.6);
  mesh.m_polygonList[0].m_indexList.Add(_R3idVertexIndex{{0, 1, 2}});
  mesh.m_polygonList.Add(mesh.m_polygonList[0]);
  mesh.m_polygonList[1].m_type = O3DU_LINE_LIST;
  mesh.m_polygonList[1].m_lineWidth = 3;
  shapes.push_back(mesh);
  shapes.push_back(one_set(O3DU_POINTS, flat_material(1, 1, 0), {vertex(0, 0, -0.6, 0, 0, 0), vertex(0.1, 0, -0.6, 0, 0, 0)}, -0.5));
  CO3duPrimitive textured = lib3d_test::facing_quad(0, 0.2, flat_material(0.5f, 0.5f, 0.5f));
  textured.m_polygonList[0].m_materialMode = 2;
  for (int i = 0; i < textured.m_polygonList[0].m_vertexList.GetSize(); ++i)
    textured.m_polygonList[0].m_vertexList[i].texture = OfuVector2(0.1 * i, 1 - 0.1 * i);
  textured.m_matrix.m[14] = -0.8;
  shapes.push_back(textured);
  shapes.push_back(lib3d_test::facing_quad(-0.5, 0.2, flat_material(0.5f, 0.5f, 0.9f, 0.5f)));
  return shapes;
}

// The same shapes in a container whose shapes keep their floats and in one
// whose shapes give them back.
struct Pair {
  GlView kept{64, 64};
  GlView given{64, 64};
  KeptSource source;
  std::vector<_OfuPosition*> keptShapes, givenShapes;

  Pair() {
    if (!ready()) return;
    for (const CO3duPrimitive& shape : every_kind()) {
      keptShapes.push_back(kept.add(shape));
      givenShapes.push_back(given.add(shape));
      CO3duGLEntity* entity = CO3duGLStructure::EntityOf(givenShapes.back());
      entity->SetSource(&source);
      source.kept[entity] = shape;
    }
  }
  bool ready() const { return kept.ready() && given.ready(); }
  CO3duGLEntity& Given(std::size_t i) const { return *CO3duGLStructure::EntityOf(givenShapes[i]); }
  int Dropped() const {
    int n = 0;
    for (std::size_t i = 0; i < givenShapes.size(); ++i) n += Given(i).FloatsDropped() ? 1 : 0;
    return n;
  }
  void Draw() {
    kept.draw();
    given.draw();
  }
};

CO3duPrimitive read(GlView& view, _OfuPosition* shape) {
  CO3duPrimitive p;
  view.model().GetPrimitive(shape, p, O3DU_PART_ALL);
  return p;
}

TEST(GlRefill, BatchedShapesGiveTheirFloatsBackAndReadThemBackBitForBit) {
  Pair pair;
  ASSERT_TRUE(pair.ready());
  std::vector<CO3duPrimitive> before;
  for (_OfuPosition* shape : pair.givenShapes) before.push_back(read(pair.given, shape));
  EXPECT_EQ(pair.source.refills, 0);
  pair.Draw();
  // All went: the plain shapes' to their batches, the textured and the
  // translucent one's to their own buffers.
  EXPECT_EQ(pair.Dropped(), 7);
  EXPECT_EQ(pair.kept.frame(), pair.given.frame());
  pair.Draw();  // the translucent one drawn again from its buffer alone
  EXPECT_EQ(pair.Dropped(), 7);
  EXPECT_EQ(pair.kept.frame(), pair.given.frame());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_TRUE(same_sets(read(pair.given, pair.givenShapes[i]), before[i])) << i;
    EXPECT_TRUE(same_sets(read(pair.kept, pair.keptShapes[i]), before[i])) << i;
  }
  EXPECT_EQ(pair.source.refills, 7);
  EXPECT_EQ(pair.Dropped(), 0);
  // A batch made again gives them back again; buffers of their own are
  // not made again for a move.
  OfuMatrix4x4 m;
  m.m[12] = 1.3;
  pair.kept.model().SetMatrix(pair.keptShapes[1], m);
  pair.given.model().SetMatrix(pair.givenShapes[1], m);
  pair.Draw();
  EXPECT_EQ(pair.Dropped(), 5);
  EXPECT_EQ(pair.kept.frame(), pair.given.frame());
}

TEST(GlRefill, ABatchedShapeWithNothingToDrawGivesItsFloatsBackToo) {
  // Its only set names a vertex it does not have: it joins a batch, puts
  // nothing in it, and its floats still go.
  GlView view{64, 64};
  ASSERT_TRUE(view.ready());
  KeptSource source;
  CO3duPrimitive broken = one_set(O3DU_INDEXED_TRIANGLES, flat_material(0.2f, 0.2f, 0.8f),
                                  {vertex(0, 0, 0, 0, -1, 0), vertex(0.2, 0, 0, 0, -1, 0), vertex(0, 0, 0.2, 0, -1, 0)}, 0);
  broken.m_polygonList[0].m_indexList.Add(_R3idVertexIndex{{0, 1, 5}});
  _OfuPosition* shape = view.add(broken);
  CO3duGLEntity& entity = *CO3duGLStructure::EntityOf(shape);
  entity.SetSource(&source);
  source.kept[&entity] = broken;
  const CO3duPrimitive before = read(view, shape);
  view.draw();
  EXPECT_TRUE(entity.FloatsDropped());
  EXPECT_EQ(source.refills, 0);
  EXPECT_TRUE(same_sets(read(view, shape), before));
  EXPECT_EQ(source.refills, 1);
}

TEST(GlRefill, PickExtentsShadowsAndMaterialsReadTheSameAfterADrop) {
  Pair pair;
  ASSERT_TRUE(pair.ready());
  pair.Draw();
  ASSERT_EQ(pair.Dropped(), 7);
  auto index_of = [](const std::vector<_OfuPosition*>& shapes, _OfuPosition* p) {
    for (std::size_t i = 0; i < shapes.size(); ++i)
      if (shapes[i] == p) return static_cast<int>(i);
    return -1;
  };
  for (int x = 0; x < 64; x += 3) {
    for (int y = 8; y < 56; y += 4) {
      _R3idSelect a[8], b[8];
      const int na = pair.kept.model().HitTest(pair.kept.dc(), x, y, a, 8);
      const int nb = pair.given.model().HitTest(pair.given.dc(), x, y, b, 8);
      ASSERT_EQ(na, nb) << x << "," << y;
      for (int k = 0; k < na; ++k) {
        EXPECT_EQ(index_of(pair.keptShapes, a[k].position), index_of(pair.givenShapes, b[k].position));
        EXPECT_EQ(a[k].depth, b[k].depth);
      }
    }
  }
  OfuVector3 maxA, minA, maxB, minB;
  pair.kept.model().GetBoundingBox(maxA, minA, 0);
  pair.given.model().GetBoundingBox(maxB, minB, 0);
  for (const auto& [a, b] : {std::pair{maxA, maxB}, std::pair{minA, minB}}) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
  }

  // Shadows: the volumes are built from the floats again.
  for (GlView* view : {&pair.kept, &pair.given}) {
    OfuLight light;
    light.type = 1;
    light.direction = OfuVector3(0.3, 1, -1);
    light.on = 1;
    view->model().SetShadowLight(light);
  }
  pair.Draw();
  EXPECT_EQ(pair.kept.frame(), pair.given.frame());

  // A material change by set index, as the bridge makes it.
  for (GlView* view : {&pair.kept, &pair.given}) {
    _OfuPosition* cube = view == &pair.kept ? pair.keptShapes[0] : pair.givenShapes[0];
    CO3duPrimitive p;
    view->model().GetPrimitive(cube, p, O3DU_PART_MATERIAL);
    p.m_polygonList[0].m_material = flat_material(0.1f, 0.9f, 0.9f);
    view->model().ChangePrimitive(cube, p, O3DU_PART_MATERIAL);
  }
  pair.Draw();
  EXPECT_EQ(pair.kept.frame(), pair.given.frame());
  EXPECT_TRUE(same_sets(read(pair.kept, pair.keptShapes[0]), read(pair.given, pair.givenShapes[0])));
}

TEST(GlRefill, ShapesKeepTheirFloatsWhileShadowsAreCast) {
  Pair pair;
  ASSERT_TRUE(pair.ready());
  OfuLight light;
  light.type = 1;
  light.direction = OfuVector3(0.3, 1, -1);
  light.on = 1;
  pair.given.model().SetShadowLight(light);
  pair.given.draw();
  EXPECT_EQ(pair.Dropped(), 0);
  light.on = 0;
  pair.given.model().SetShadowLight(light);
  OfuMatrix4x4 m;
  m.m[12] = 1.3;
  pair.given.model().SetMatrix(pair.givenShapes[1], m);  // its batch is made again
  pair.given.draw();
  EXPECT_EQ(pair.Dropped(), 5);
}

TEST(GlRefill, AShapeEditedAfterADropDrawsItsEditAndKeepsItsFloats) {
  Pair pair;
  ASSERT_TRUE(pair.ready());
  pair.Draw();
  ASSERT_TRUE(pair.Given(1).FloatsDropped());
  // The quad's vertices moved in place: its source would not make them.
  CO3duPrimitive moved = lib3d_test::facing_quad(0, 0.5, flat_material(0.2f, 0.8f, 0.2f));
  moved.m_matrix.m[12] = 1.2;
  for (int i = 0; i < moved.m_polygonList[0].m_vertexList.GetSize(); ++i)
    moved.m_polygonList[0].m_vertexList[i].position.z += 0.4;
  pair.kept.model().ChangePrimitive(pair.keptShapes[1], moved, O3DU_PART_GEOMETRY);
  pair.given.model().ChangePrimitive(pair.givenShapes[1], moved, O3DU_PART_GEOMETRY);
  pair.Draw();
  EXPECT_EQ(pair.kept.frame(), pair.given.frame());
  EXPECT_FALSE(pair.Given(1).FloatsDropped());
  EXPECT_TRUE(same_sets(read(pair.given, pair.givenShapes[1]), read(pair.kept, pair.keptShapes[1])));
}

}  // namespace

namespace {

TEST(GlRefill, ATranslucentShapeWithVertexColoursKeepsItsFloats) {
  // The deferred pass draws its coloured set vertex by vertex from them.
  GlView view{64, 64};
  ASSERT_TRUE(view.ready());
  KeptSource source;
  CO3duPrimitive quad = lib3d_test::facing_quad(0, 0.3, flat_material(0.5f, 0.5f, 0.9f, 0.5f));
  quad.m_polygonList[0].m_materialMode = 1;
  for (int i = 0; i < quad.m_polygonList[0].m_vertexList.GetSize(); ++i)
    quad.m_polygonList[0].m_vertexList[i].color = {0.2f * i, 0.6f, 0.3f, 1};
  _OfuPosition* shape = view.add(quad);
  CO3duGLEntity& entity = *CO3duGLStructure::EntityOf(shape);
  entity.SetSource(&source);
  source.kept[&entity] = quad;
  view.draw();
  view.draw();
  EXPECT_FALSE(entity.FloatsDropped());
  EXPECT_EQ(source.refills, 0);
}

}  // namespace
