// Shapes are drawn from buffer objects kept between frames: what changes
// after a frame must reach the next one, sets drawn together must keep
// their own vertices and materials, and the buffers must survive the
// contexts made again for captures and re-initialisation.
#include "tests/lib3d/gl_test_scene.h"

#include <gtest/gtest.h>

namespace {

using lib3d_test::flat_material;
using lib3d_test::GlView;
using lib3d_test::kBlack;
using lib3d_test::kLitGreen;
using lib3d_test::kLitRed;
using lib3d_test::near;
using lib3d_test::Rgb;

// A fan facing the camera at depth 0 over x0..x1 and z -h..h, with extra
// corners along its top edge so that sets of one shape differ in length.
CO3duTrianglePolys fan(double x0, double x1, double h, int corners, const _OfuMaterial& material) {
  CO3duTrianglePolys set;
  set.m_type = O3DU_TRIANGLE_FAN;
  set.m_material = material;
  auto add = [&](double x, double z) {
    _R3idVertex v;
    v.position = OfuVector3(x, 0, z);
    v.normal = OfuVector3(0, -1, 0);
    set.m_vertexList.Add(v);
  };
  add(x0, -h);
  add(x1, -h);
  for (int i = 0; i < corners - 2; ++i) add(x1 - (x1 - x0) * i / (corners - 2), h);
  add(x0, h);
  return set;
}

::testing::AssertionResult Is(const Rgb& got, const Rgb& want) {
  if (near(got, want, 3)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got[0] << "," << got[1] << "," << got[2];
}

TEST(GlBuffers, ChangesAfterAFrameReachTheNextFrame) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  _OfuPosition* shape = view.add(lib3d_test::facing_quad(0, 0.5, flat_material(0.8f, 0.2f, 0.2f)));
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kLitRed));

  // The stored vertices move by +1.5 in x (about 22 pixels).
  OfuMatrix4x4 shift;
  shift.m[12] = 1.5;
  view.model().MoveShape(shape, shift);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kBlack));
  EXPECT_TRUE(Is(view.pixel(54, 32), kLitRed));

  // A new material, then the first geometry again through the same shape.
  CO3duPrimitive green = lib3d_test::facing_quad(0, 0.5, flat_material(0.2f, 0.8f, 0.2f));
  view.model().ChangePrimitive(shape, green, O3DU_PART_MATERIAL);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(54, 32), kLitGreen));
  view.model().ChangePrimitive(shape, green, O3DU_PART_GEOMETRY);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kLitGreen));
  EXPECT_TRUE(Is(view.pixel(54, 32), kBlack));

  // A removed shape's handle comes back for a new shape, which is drawn
  // from its own data.
  view.model().RemoveShapeAt(shape);
  _OfuPosition* again = view.add(lib3d_test::facing_quad(0, 0.5, flat_material(0.8f, 0.2f, 0.2f)));
  EXPECT_NE(again, nullptr);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kLitRed));
}

TEST(GlBuffers, SetsDrawnTogetherKeepTheirOwnVerticesAndMaterials) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  const _OfuMaterial red = flat_material(0.8f, 0.2f, 0.2f);
  const _OfuMaterial green = flat_material(0.2f, 0.8f, 0.2f);
  // Red of 4 and 6 corners side by side, then green, then red again: the
  // two first go to OpenGL together, the others alone.
  CO3duPrimitive shape;
  shape.m_polygonList.Add(fan(-1.9, -1.1, 0.3, 4, red));
  shape.m_polygonList.Add(fan(-0.9, -0.1, 0.3, 6, red));
  shape.m_polygonList.Add(fan(0.1, 0.9, 0.3, 4, green));
  shape.m_polygonList.Add(fan(1.1, 1.9, 0.3, 5, red));
  ASSERT_NE(view.model().AddPrimitive(shape), nullptr);
  view.draw();
  // Centres of the four fans and the gaps between them.
  const int at[4] = {9, 25, 39, 54};
  const Rgb want[4] = {kLitRed, kLitRed, kLitGreen, kLitRed};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Is(view.pixel(at[i], 32), want[i])) << "fan " << i;
  }
  for (int gap : {17, 32, 47}) EXPECT_TRUE(Is(view.pixel(gap, 32), kBlack)) << "gap at " << gap;
  // Above and below the fans: nothing.
  EXPECT_TRUE(Is(view.pixel(25, 20), kBlack));
  EXPECT_TRUE(Is(view.pixel(25, 44), kBlack));

  // The second set turned half transparent waits for the deferred pass and
  // blends over the black background; its neighbour stays opaque.
  CO3duPrimitive changed = shape;
  changed.m_polygonList[1].m_material.diffuse.a = 0.5f;
  CO3duPosList positions;
  view.model().GetPosArray(positions);
  view.model().ChangePrimitive(positions[0], changed, O3DU_PART_MATERIAL);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(9, 32), kLitRed));
  EXPECT_TRUE(Is(view.pixel(25, 32), (Rgb{102, 26, 26})));
}

// The shape's sets keep their data in pools they share: one set growing or
// shrinking must leave every other set's values, and its own, as given.
TEST(GlBuffers, SetsReadBackAsGivenAfterTheirNeighboursChangeSize) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  const _OfuMaterial red = flat_material(0.8f, 0.2f, 0.2f);
  const _OfuMaterial green = flat_material(0.2f, 0.8f, 0.2f);
  const double x0[4] = {-1.9, -0.9, 0.1, 1.1};
  auto shape_of = [&](int round) {
    CO3duPrimitive shape;
    for (int i = 0; i < 4; ++i) {
      // The first two sets keep their size, the others change it every
      // round; the first set's normals are one for all in even rounds and
      // one a vertex in odd ones.
      const int corners = i < 2 ? 5 : 3 + (i + 2 * round) % 5;
      CO3duTrianglePolys set = fan(x0[i], x0[i] + 0.8, 0.3, corners, i == 2 ? green : red);
      if (i == 0 && round % 2 == 1) {
        for (int v = 0; v < set.m_vertexList.GetSize(); ++v) set.m_vertexList[v].normal.x = 0.001 * v;
      }
      // The second set has a colour and texture coordinate of its own at
      // every vertex, all close to its material's red.
      if (i == 1) {
        set.m_materialMode = O3DU_VERTEX_COLOR;
        for (int v = 0; v < set.m_vertexList.GetSize(); ++v) {
          set.m_vertexList[v].color = {0.8f, 0.2f, 0.2f + 0.001f * v, 1.0f};
          set.m_vertexList[v].texture = OfuVector2(0.1 * v, round);
        }
      }
      shape.m_polygonList.Add(set);
    }
    return shape;
  };
  CO3duPrimitive first = shape_of(0);
  _OfuPosition* position = view.model().AddPrimitive(first);
  const long all = O3DU_PART_GEOMETRY | O3DU_PART_MATERIAL | O3DU_PART_TYPE | O3DU_PART_TEXTURE;
  for (int round = 0; round < 6; ++round) {
    CO3duPrimitive given = shape_of(round);
    view.model().ChangePrimitive(position, given, all);
    CO3duPrimitive read;
    view.model().GetPrimitive(position, read, all);
    ASSERT_EQ(read.m_polygonList.GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
      const CO3duTrianglePolys& want = given.m_polygonList[i];
      const CO3duTrianglePolys& got = read.m_polygonList[i];
      ASSERT_EQ(got.m_vertexList.GetSize(), want.m_vertexList.GetSize()) << round << " set " << i;
      EXPECT_EQ(got.m_material.diffuse.g, want.m_material.diffuse.g) << round << " set " << i;
      EXPECT_EQ(got.m_materialMode, want.m_materialMode) << round << " set " << i;
      for (int v = 0; v < want.m_vertexList.GetSize(); ++v) {
        const _R3idVertex& a = want.m_vertexList[v];
        const _R3idVertex& b = got.m_vertexList[v];
        EXPECT_EQ(b.position.x, static_cast<float>(a.position.x)) << round << " set " << i << " vertex " << v;
        EXPECT_EQ(b.position.z, static_cast<float>(a.position.z)) << round << " set " << i << " vertex " << v;
        EXPECT_EQ(b.normal.x, static_cast<float>(a.normal.x)) << round << " set " << i << " vertex " << v;
        EXPECT_EQ(b.normal.y, a.normal.y) << round << " set " << i << " vertex " << v;
        EXPECT_EQ(b.color.b, a.color.b) << round << " set " << i << " vertex " << v;
        EXPECT_EQ(b.texture.x, static_cast<float>(a.texture.x)) << round << " set " << i << " vertex " << v;
        EXPECT_EQ(b.texture.y, static_cast<float>(a.texture.y)) << round << " set " << i << " vertex " << v;
      }
    }
    view.draw();
    const int at[4] = {9, 25, 39, 54};
    const Rgb want[4] = {kLitRed, kLitRed, kLitGreen, kLitRed};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Is(view.pixel(at[i], 32), want[i])) << round << " fan " << i;
    for (int gap : {17, 32, 47}) EXPECT_TRUE(Is(view.pixel(gap, 32), kBlack)) << round << " gap at " << gap;
  }
}

// Sets that look alike share one look; changing one set's material or
// vertex colours must change that set alone, whether the shape is drawn
// from a batch or (with a set asking for a texture far off to the side)
// on its own.
TEST(GlBuffers, ASharedLookChangesForOneSetAlone) {
  const _OfuMaterial red = flat_material(0.8f, 0.2f, 0.2f);
  const _OfuMaterial green = flat_material(0.2f, 0.8f, 0.2f);
  const _OfuMaterial blue = flat_material(0.2f, 0.2f, 0.8f);
  const Rgb litBlue{51, 51, 204};
  for (const bool alone : {false, true}) {
    GlView view(64, 64);
    ASSERT_TRUE(view.ready());
    CO3duPrimitive shape;
    for (double x : {-1.9, -0.9, 0.1, 1.1}) shape.m_polygonList.Add(fan(x, x + 0.8, 0.3, 4, red));
    if (alone) {
      shape.m_polygonList.Add(fan(8, 9, 0.3, 4, red));
      shape.m_polygonList[4].m_materialMode = O3DU_TEXTURE;
    }
    _OfuPosition* position = view.add(shape);
    const int at[4] = {9, 25, 39, 54};
    auto expect = [&](const char* step, std::array<Rgb, 4> want) {
      view.draw();
      for (int i = 0; i < 4; ++i) EXPECT_TRUE(Is(view.pixel(at[i], 32), want[i])) << alone << " " << step << " fan " << i;
    };
    expect("shared", {kLitRed, kLitRed, kLitRed, kLitRed});

    shape.m_polygonList[2].m_material = green;
    view.model().ChangePrimitive(position, shape, O3DU_PART_MATERIAL);
    expect("one green", {kLitRed, kLitRed, kLitGreen, kLitRed});

    // One set coloured by one colour at every vertex, one by its own
    // colours (the same blue within a rounding), and one back to red.
    shape.m_polygonList[2].m_material = red;
    CO3duTrianglePolys& once = shape.m_polygonList[0];
    once.m_materialMode = O3DU_VERTEX_COLOR;
    for (int v = 0; v < once.m_vertexList.GetSize(); ++v) once.m_vertexList[v].color = {0.2f, 0.8f, 0.2f, 1.0f};
    CO3duTrianglePolys& each = shape.m_polygonList[3];
    each.m_materialMode = O3DU_VERTEX_COLOR;
    for (int v = 0; v < each.m_vertexList.GetSize(); ++v) each.m_vertexList[v].color = {0.2f, 0.2f, 0.8f - 0.002f * v, 1.0f};
    shape.m_polygonList[1].m_material = blue;
    view.model().ChangePrimitive(position, shape, O3DU_PART_MATERIAL);
    expect("mixed", {kLitGreen, litBlue, kLitRed, litBlue});

    CO3duPrimitive read;
    view.model().GetPrimitive(position, read, O3DU_PART_MATERIAL);
    const float diffuse_g[4] = {0.2f, 0.2f, 0.2f, 0.2f};
    const float diffuse_b[4] = {0.2f, 0.8f, 0.2f, 0.2f};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(read.m_polygonList[i].m_material.diffuse.g, diffuse_g[i]) << alone << " set " << i;
      EXPECT_EQ(read.m_polygonList[i].m_material.diffuse.b, diffuse_b[i]) << alone << " set " << i;
    }
    for (int v = 0; v < each.m_vertexList.GetSize(); ++v) {
      EXPECT_EQ(read.m_polygonList[3].m_vertexList[v].color.b, 0.8f - 0.002f * v) << alone << " vertex " << v;
      EXPECT_EQ(read.m_polygonList[0].m_vertexList[v].color.g, 0.8f) << alone << " vertex " << v;
    }
  }
}

// Indices live in a pool of their own that is packed when sets change
// size: each set must keep drawing and reading back its own list, from a
// batch or (a set asking for a texture far off to the side) on its own.
TEST(GlBuffers, IndexListsStayWithTheirSetsAsOthersChangeLength) {
  const _OfuMaterial red = flat_material(0.8f, 0.2f, 0.2f);
  const double x0[3] = {-1.9, -0.5, 0.9};
  auto shape_of = [&](int round, bool alone) {
    CO3duPrimitive shape;
    for (int i = 0; i < 3; ++i) {
      // The quad of a fan as two triangles; the first set's list keeps its
      // length, the others repeat a triangle every other round.
      CO3duTrianglePolys set = fan(x0[i], x0[i] + 0.8, 0.3, 4, red);
      set.m_type = O3DU_INDEXED_TRIANGLES;
      const int triangles = i == 0 ? 2 : 2 + (round + i) % 2 * (i + 1);
      for (int t = 0; t < triangles; ++t) {
        _R3idVertexIndex triangle{};
        triangle.index[0] = 0;
        triangle.index[1] = t % 2 == 0 ? 1 : 2;
        triangle.index[2] = t % 2 == 0 ? 2 : 3;
        set.m_indexList.Add(triangle);
      }
      shape.m_polygonList.Add(set);
    }
    if (alone) {
      shape.m_polygonList.Add(fan(8, 9, 0.3, 4, red));
      shape.m_polygonList[3].m_materialMode = O3DU_TEXTURE;
    }
    return shape;
  };
  for (const bool alone : {false, true}) {
    GlView view(64, 64);
    ASSERT_TRUE(view.ready());
    CO3duPrimitive first = shape_of(0, alone);
    _OfuPosition* position = view.add(first);
    for (int round = 0; round < 5; ++round) {
      CO3duPrimitive given = shape_of(round, alone);
      view.model().ChangePrimitive(position, given, O3DU_PART_TYPE);
      CO3duPrimitive read;
      view.model().GetPrimitive(position, read, O3DU_PART_TYPE);
      for (int i = 0; i < 3; ++i) {
        const CO3duVertexIndexList& want = given.m_polygonList[i].m_indexList;
        const CO3duVertexIndexList& got = read.m_polygonList[i].m_indexList;
        ASSERT_EQ(got.GetSize(), want.GetSize()) << alone << " " << round << " set " << i;
        for (int t = 0; t < want.GetSize(); ++t) {
          for (int k = 0; k < 3; ++k) EXPECT_EQ(got[t].index[k], want[t].index[k]) << alone << " " << round << " set " << i;
        }
      }
      view.draw();
      for (const int x : {9, 31, 52}) EXPECT_TRUE(Is(view.pixel(x, 32), kLitRed)) << alone << " " << round << " at " << x;
      for (const int gap : {20, 41}) EXPECT_TRUE(Is(view.pixel(gap, 32), kBlack)) << alone << " " << round << " gap " << gap;
    }
  }
}

TEST(GlBuffers, CapturesAndContextsMadeAgainDrawTheSameShapes) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  view.add(lib3d_test::facing_quad(0, 0.5, flat_material(0.8f, 0.2f, 0.2f)));
  view.draw();
  ASSERT_TRUE(Is(view.pixel(32, 32), kLitRed));

  _OfuBitmap picture;
  ModelarToOfuBitmap(view.model(), picture, _OFURECT{0, 0, 64, 64}, view.dc());
  const std::uint8_t* centre = picture.pixels.GetData() + 32 * 192 + 3 * 32;
  EXPECT_TRUE(Is(Rgb{centre[2], centre[1], centre[0]}, kLitRed));
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kLitRed));

  ASSERT_EQ(view.model().Initialize(view.dc()), 1);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kLitRed));

  // Finalize lets the shapes go with their buffers; shapes added after the
  // next initialisation are drawn from buffers of their own.
  _R3idCamera camera;
  view.model().GetCamera(camera);
  OfuLight head;
  view.model().GetLight(0, head);
  view.model().Finalize();
  ASSERT_EQ(view.model().Initialize(view.dc()), 1);
  view.model().SetCamera(camera);
  view.model().SetLight(0, head);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kBlack));
  view.add(lib3d_test::facing_quad(0, 0.5, flat_material(0.2f, 0.8f, 0.2f)));
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kLitGreen));
}

}  // namespace
