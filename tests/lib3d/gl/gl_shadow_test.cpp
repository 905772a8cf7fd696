// Stencil shadows on a real context: a box over a floor, lit by a shadow
// light from above and behind, seen from the front and above.
#include "lib3d/gl/gl_shadow_geometry.h"
#include "platform/dib.h"
#include "tests/lib3d/gl_test_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using lib3d_test::flat_material;
using lib3d_test::GlView;
using lib3d_test::Rgb;

CO3duPrimitive floor_quad() {
  CO3duPrimitive p;
  p.m_polygonList.SetSize(1, -1);
  CO3duTrianglePolys& set = p.m_polygonList[0];
  set.m_type = O3DU_TRIANGLE_FAN;
  set.m_material = flat_material(0.8f, 0.8f, 0.8f);
  for (const auto& c : {std::pair{-3.0, -3.0}, {3.0, -3.0}, {3.0, 3.0}, {-3.0, 3.0}}) {
    _R3idVertex v;
    v.position = OfuVector3(c.first, c.second, -1);
    v.normal = OfuVector3(0, 0, 1);
    set.m_vertexList.Add(v);
  }
  return p;
}

// The unit box over the floor (0 <= z <= 1), as one indexed mesh.
CO3duPrimitive indexed_box() {
  CO3duPrimitive p;
  p.m_polygonList.SetSize(1, -1);
  CO3duTrianglePolys& set = p.m_polygonList[0];
  set.m_type = O3DU_INDEXED_TRIANGLES;
  set.m_material = flat_material(0.2f, 0.2f, 0.8f);
  for (int i = 0; i < 8; ++i) {
    _R3idVertex v;
    v.position = OfuVector3(i & 1 ? 0.5 : -0.5, i & 2 ? 0.5 : -0.5, i & 4 ? 1.0 : 0.0);
    v.normal = OfuVector3(v.position.x, v.position.y, v.position.z - 0.5);
    set.m_vertexList.Add(v);
  }
  // Faces counter-clockwise from outside: -z, +z, -y, +y, -x, +x.
  const std::uint32_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    set.m_indexList.Add(_R3idVertexIndex{{f[0], f[1], f[2]}});
    set.m_indexList.Add(_R3idVertexIndex{{f[0], f[2], f[3]}});
  }
  return p;
}

struct ShadowScene {
  GlView view{64, 64};
  _OfuPosition* floor = nullptr;
  _OfuPosition* box = nullptr;
  ShadowScene() {
    if (!view.ready()) return;
    _R3idCamera camera;
    view.model().GetCamera(camera);
    camera.eye = OfuVector3(0, -8, 4);
    camera.target = OfuVector3(0, 0, -1);
    view.model().SetCamera(camera);
    floor = view.add(floor_quad());
    box = view.add(indexed_box());
  }
  void Shadow(int on) {
    OfuLight light;
    light.type = 1;
    light.direction = OfuVector3(0, -1, -1);  // the way the light travels
    light.on = on;
    view.model().SetShadowLight(light);
  }
  std::vector<std::uint8_t> Frame() {
    view.draw();
    return view.frame();
  }
  // The window pixel of a world point (the camera above, fov 30, aspect 1).
  std::pair<int, int> PixelOf(OfuVector3 p) const {
    const OfuVector3 e(0, -8, 4);
    const double fl = std::sqrt(64.0 + 25.0);
    const OfuVector3 f(0, 8 / fl, -5 / fl);
    const OfuVector3 up(0, 5 / fl, 8 / fl);  // right is +x
    const OfuVector3 d(p.x - e.x, p.y - e.y, p.z - e.z);
    const double z = d.x * f.x + d.y * f.y + d.z * f.z;
    const double t = std::tan(15.0 * std::numbers::pi / 180.0);
    const double nx = d.x / (z * t), ny = (d.x * up.x + d.y * up.y + d.z * up.z) / (z * t);
    return {static_cast<int>((nx + 1) / 2 * 64), static_cast<int>((1 - ny) / 2 * 64)};
  }
};

TEST(GlShadow, ShadowBlendsOverTheLitFloorAndNeverOverTheBackground) {
  ShadowScene s;
  ASSERT_TRUE(s.view.ready());
  s.Shadow(0);
  const std::vector<std::uint8_t> lit = s.Frame();
  const auto [sx, sy] = s.PixelOf(OfuVector3(0, -2, -1));
  const auto [fx, fy] = s.PixelOf(OfuVector3(2, 0, -1));
  const Rgb litShadowed = s.view.pixel(sx, sy);
  const Rgb litFree = s.view.pixel(fx, fy);
  ASSERT_GT(litShadowed[0], 60);

  s.Shadow(1);
  const std::vector<std::uint8_t> shadowed = s.Frame();
  // Shadow colour 0.1 grey at alpha 0.5 over the lit floor.
  const Rgb expected{(litShadowed[0] + 26) / 2, (litShadowed[1] + 26) / 2, (litShadowed[2] + 26) / 2};
  EXPECT_TRUE(lib3d_test::near(s.view.pixel(sx, sy), expected, 2));
  EXPECT_EQ(s.view.pixel(fx, fy), litFree);
  ASSERT_EQ(lit.size(), shadowed.size());
  int darkened = 0;
  for (std::size_t i = sizeof(platform::DibHeader); i < lit.size(); ++i) {
    if (lit[i] == 0) {
      EXPECT_EQ(shadowed[i], 0) << i;  // the background stays
    }
    if (shadowed[i] != lit[i]) ++darkened;
  }
  EXPECT_GT(darkened, 60);

  // Both accuracies cast the same shadow.
  s.view.model().SetShadowAccuracy(0);
  const std::vector<std::uint8_t> prisms = s.Frame();
  int differing = 0;
  for (std::size_t i = 0; i < prisms.size(); ++i) differing += prisms[i] != shadowed[i];
  EXPECT_LE(differing, 6);

  // A clip plane suppresses the shadow pass.
  s.view.model().SetCliping(1, OfuPlane{0, 0, 1, 10}, {0, 0, 0, 1});
  s.view.draw();
  EXPECT_EQ(s.view.pixel(sx, sy), litShadowed);
}

TEST(GlShadow, AClosedBoxCastsOneSilhouetteLoopOrAPrismPerLitTriangle) {
  ShadowScene s;
  ASSERT_TRUE(s.view.ready());
  s.Shadow(1);
  s.view.draw();
  auto* box = static_cast<CO3duGLEntity*>(s.box->data);
  // Lit from +y and +z: the top and back faces, two triangles each; the
  // side faces are edge-on.
  EXPECT_EQ(box->SilhouetteStrips().GetSize(), 1);
  EXPECT_EQ(box->PrismStrips().GetSize(), 4);
  ASSERT_EQ(box->SilhouetteStrips().GetSize(), 1);
  EXPECT_EQ(box->SilhouetteStrips()[0].GetSize(), 3 * (2 * 6 + 2));  // a loop of six corners

  // Two-sided: the faces turned away cast as well.
  s.view.model().SetCullMode(1);
  s.view.draw();
  EXPECT_EQ(box->PrismStrips().GetSize(), 8);
  EXPECT_EQ(box->SilhouetteStrips().GetSize(), 2);
}

TEST(GlShadow, ShapesThatCastNothing) {
  struct Case {
    const char* name;
    void (*change)(CO3duGLModelar&, _OfuPosition*);
  };
  const Case cases[] = {
      {"translucent", [](CO3duGLModelar& m, _OfuPosition* p) { m.ChangeAlpha(p, 0.99f); }},
      {"no shadow bit", [](CO3duGLModelar& m, _OfuPosition* p) { m.SetDrawMode(p, O3DU_DRAW_PICKABLE | O3DU_DRAW_NO_SHADOW); }},
      {"outlines",
       [](CO3duGLModelar& m, _OfuPosition* p) {
         CO3duPrimitive prim;
         m.GetPrimitive(p, prim, O3DU_PART_POLYGON_MODE);
         prim.m_polygonMode = 1;
         m.ChangePrimitive(p, prim, O3DU_PART_POLYGON_MODE);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShadowScene s;
    ASSERT_TRUE(s.view.ready());
    s.Shadow(1);
    s.view.draw();
    auto* box = static_cast<CO3duGLEntity*>(s.box->data);
    ASSERT_GT(box->PrismStrips().GetSize(), 0);
    c.change(s.view.model(), s.box);
    static_cast<CO3duGLEntity*>(s.box->data)->m_shadowDirty = 1;
    s.view.draw();
    EXPECT_EQ(box->PrismStrips().GetSize(), 0);  // the old strips are gone
    EXPECT_EQ(box->SilhouetteStrips().GetSize(), 0);
    const auto [sx, sy] = s.PixelOf(OfuVector3(0, -2, -1));
    const Rgb withCaster = s.view.pixel(sx, sy);
    s.Shadow(0);
    s.view.draw();
    EXPECT_EQ(s.view.pixel(sx, sy), withCaster);
  }
}

TEST(GlShadow, AnEyeInsideAVolumeStillSeesTheShadow) {
  ShadowScene s;
  ASSERT_TRUE(s.view.ready());
  // The eye under a large roof sits inside the roof's volume: the floor
  // beneath is shadowed everywhere in view.
  CO3duPrimitive roof = floor_quad();
  for (int i = 0; i < roof.m_polygonList[0].m_vertexList.GetSize(); ++i) {
    OfuVector3& p = roof.m_polygonList[0].m_vertexList[i].position;
    p = OfuVector3(p.x * 10, p.y * 10, 6);
  }
  s.view.add(roof);
  _R3idCamera camera;
  s.view.model().GetCamera(camera);
  camera.eye = OfuVector3(2, -2, 3);
  camera.target = OfuVector3(2, 0, -1);
  s.view.model().SetCamera(camera);
  s.Shadow(0);
  s.view.draw();
  const Rgb lit = s.view.pixel(32, 40);
  OfuLight light;
  light.direction = OfuVector3(0, 0, -1);
  s.view.model().SetShadowLight(light);
  s.view.draw();
  const Rgb dark = s.view.pixel(32, 40);
  EXPECT_TRUE(lib3d_test::near(dark, Rgb{(lit[0] + 26) / 2, (lit[1] + 26) / 2, (lit[2] + 26) / 2}, 2));
}

TEST(ShadowGeometry, LoopSearchKeepsToTheTrianglesAndSkipsBadIndices) {
  // Two light-facing triangles sharing an edge make one loop of four; an
  // index past the points is left out; a huge point count costs nothing.
  std::vector<float> points(3 * 1'000'000, 0.0f);
  const float square[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  for (int i = 0; i < 4; ++i) std::copy(square[i], square[i] + 3, points.begin() + 3 * i);
  const std::vector<std::uint32_t> triangles{0, 1, 2, 0, 2, 3, 0, 2, 4'000'000};
  const auto loops = FindSilhouetteLoops(points.data(), 1'000'000, triangles, false);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(loops[0], (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(FindSilhouetteLoops(points.data(), 1'000'000, triangles, true).empty());

  COfuArray<float> strip;
  EXPECT_FALSE(MakePrismStrip(square[0], square[2], square[1], false, 5, strip));  // facing away, culled
  ASSERT_TRUE(MakePrismStrip(square[0], square[2], square[1], true, 5, strip));    // turned around
  ASSERT_EQ(strip.GetSize(), 24);
  EXPECT_EQ(strip[2], -5.0f);                          // p0 lowered
  EXPECT_EQ(strip[9], 1.0f);                           // then p1 is the old p2
  EXPECT_FALSE(MakePrismStrip(square[0], square[1], square[1], true, 5, strip));  // degenerate
  EXPECT_EQ(StripTriangles(3, 5), (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2, 2, 3, 4}));
  EXPECT_EQ(FanTriangles(5, 4), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
}

}  // namespace
