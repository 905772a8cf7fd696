// Changing a built shape in place: draw modes, materials, transparency,
// shadow, viewport and the null-handle rule.
#include "tests/scene/bridge/bridge_view.h"

#include "lib3d/gl/gl_structure.h"

#include <gtest/gtest.h>

namespace scene_test {
namespace {

constexpr int kRed = 0x0000ff;

// Gives each test a fresh view holding one red box with a white stroke above it. Polygons 0 to 5
// are the faces and polygon 6 is the stroke, an order the tests index by.
class BridgeShape : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view.ready());
    shape = build_box(view.bridge(), box_faces({0, 0, 0}, 1, kRed), 7, 0, nullptr, {{-5, 0, 3}, {5, 0, 3}});
    ASSERT_NE(shape, nullptr);
  }
  // Reaches the drawing state behind the handle, for checks that the model's own read functions do
  // not cover here. The handle must belong to a live shape.
  CO3duGLEntity& entity() { return *CO3duGLStructure::EntityOf(shape); }

  BridgeView view;
  _OfuPosition* shape = nullptr;
};

TEST_F(BridgeShape, DrawModeClampsTheWidthAndLeavesStrokeLines) {
  struct Case {
    int mode;
    int width;
    int type;
    float used;
  };
  // Odd modes give filled faces and even modes outlines. Widths are held between 1 and 9: 0 and -3
  // become 1, 25 becomes 9 and 4 stays.
  for (const Case& c : {Case{0, 0, O3DU_LINE_STRIP, 1.0f}, Case{1, 25, O3DU_TRIANGLE_FAN, 9.0f},
                        Case{2, 4, O3DU_LINE_STRIP, 4.0f}, Case{3, -3, O3DU_TRIANGLE_FAN, 1.0f}}) {
    ASSERT_EQ(view.bridge().SetDrawMode(shape, c.mode, c.width), 1);
    const CO3duPrimitive read = read_primitive(view.model(), shape, O3DU_PART_TYPE);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(read.m_polygonList[i].m_type, c.type) << c.mode;
      EXPECT_FLOAT_EQ(read.m_polygonList[i].m_lineWidth, c.used) << c.width;
    }
    // The stroke is a line list already, so neither its type nor its width of 3 may change with
    // the faces.
    EXPECT_EQ(read.m_polygonList[6].m_type, O3DU_LINE_LIST);
    EXPECT_FLOAT_EQ(read.m_polygonList[6].m_lineWidth, 3.0f);
  }
}

TEST_F(BridgeShape, DrawModeWritesNothingBackWhenTheModeIsCurrent) {
  view.bridge().SetDrawMode(shape, 0, 2);
  // Cleared by hand so that a mark found later must come from the call under test.
  entity().m_shadowDirty = 0;  // the container marks every written type change
  view.bridge().SetDrawMode(shape, 2, 7);
  EXPECT_EQ(entity().m_shadowDirty, 0);
  // Modes 0 and 2 both mean line strips, so the second call finds the type current and skips the
  // write, its new width included: 2 stays and 7 is dropped. Mode 1 then changes the type and is
  // written.
  EXPECT_FLOAT_EQ(entity().m_sets[0].m_lineWidth, 2.0f);
  view.bridge().SetDrawMode(shape, 1, 7);
  EXPECT_EQ(entity().m_shadowDirty, 1);
  EXPECT_EQ(entity().m_sets[0].m_glMode, GL_TRIANGLE_FAN);
}

TEST_F(BridgeShape, TransparencyPropertiesFollowTheirThresholds) {
  struct Case {
    double transparency;
    int hit;
    int opaque;
    int pick;
  };
  // With hit 0 the pick value turns to 1 only above 1.5, so 1.5 still gives -1 and 1.5001 gives 1.
  // A nonzero hit decides alone: 1 gives 1, and -1 gives 0 even at transparency 2. The opaque
  // value ignores hit and is 0 from 0.999 up, -1 at 0.998.
  for (const Case& c : {Case{2.0, 0, 0, 1}, Case{0.5, 0, -1, -1}, Case{0.999, 0, 0, -1}, Case{0.998, 0, -1, -1},
                        Case{1.5, 0, 0, -1}, Case{1.5001, 0, 0, 1}, Case{0.5, 1, -1, 1}, Case{2.0, -1, 0, 0}}) {
    ASSERT_EQ(view.bridge().SetTransparencyProps(shape, c.transparency, c.hit), 1);
    EXPECT_EQ(int_prop(view.model(), shape, kShapeOpaqueKey), c.opaque) << c.transparency;
    EXPECT_EQ(int_prop(view.model(), shape, kShapePickOverrideKey), c.pick) << c.transparency << " " << c.hit;
    // The draw state must agree with the property: the pickable bit is off only for pick value 1.
    EXPECT_EQ((draw_state(view.model(), shape) & O3DU_DRAW_PICKABLE) != 0, c.pick != 1);
  }
}

TEST_F(BridgeShape, TransparencySetsEveryDiffuseAlphaAndAboveOneAndAHalfNeverPicks) {
  struct Case {
    double transparency;
    float opacity;
    int pick;
  };
  for (const Case& c : {Case{0.5, 0.5f, -1}, Case{-0.5, 1.0f, -1}, Case{1.5, 0.0f, -1}, Case{2.0, 0.0f, 1}}) {
    // Puts the pick properties back to a known start, so that no case passes on what the one
    // before it left behind.
    view.bridge().SetTransparencyProps(shape, 0, 0);
    ASSERT_EQ(view.bridge().SetPositionTransparency(shape, c.transparency), 1);
    const CO3duPrimitive read = read_primitive(view.model(), shape, O3DU_PART_MATERIAL);
    for (int i = 0; i < 7; ++i) {
      // Opacity is 1 minus transparency, held between 0 and 1: -0.5 gives 1 and 1.5 gives 0. All
      // seven polygons change, the stroke too, but only in the diffuse alpha.
      EXPECT_FLOAT_EQ(read.m_polygonList[i].m_material.diffuse.a, c.opacity) << c.transparency;
      EXPECT_FLOAT_EQ(read.m_polygonList[i].m_material.ambient.a, 1.0f);
    }
    EXPECT_EQ(int_prop(view.model(), shape, kShapePickOverrideKey), c.pick);
  }
  // Still the state of the last case, transparency 2.0.
  EXPECT_EQ(int_prop(view.model(), shape, kShapeOpaqueKey), 0);
  EXPECT_EQ(view.bridge().PickPosition(pack_window_point(64, 48)), nullptr);
}

TEST_F(BridgeShape, MaterialFromColourTakesDefaultsForZeroFactorsAndIgnoresTinyTransparency) {
  CBusMDL& bridge = view.bridge();
  // Three different defaults, so that a factor applied to the wrong component shows up.
  bridge.m_defaultFactors[0] = 0.5;
  bridge.m_defaultFactors[1] = 0.25;
  bridge.m_defaultFactors[2] = 0.75;
  MaterialColor colour = colour_of(0x336699);  // red 0x99, green 0x66, blue 0x33
  _OfuMaterial m;
  m.emissive = {0.1f, 0.2f, 0.3f, 0.4f};
  bridge.MaterialFromColour(m, colour, kMaterialAll);
  // Red 0x99 is 153, and 153 / 255 = 0.6; times the ambient default 0.5 that makes 0.3.
  EXPECT_FLOAT_EQ(m.ambient.r, 0x99 / 255.0f * 0.5f);
  EXPECT_FLOAT_EQ(m.diffuse.g, 0x66 / 255.0f * 0.25f);
  EXPECT_FLOAT_EQ(m.diffuse.b, 0x33 / 255.0f * 0.25f);
  EXPECT_FLOAT_EQ(m.specular.r, 0.75f);
  EXPECT_FLOAT_EQ(m.specular.b, 0.75f);  // grey, not tinted
  // Emissive keeps what the caller put there, even with all flags given.
  EXPECT_FLOAT_EQ(m.emissive.g, 0.2f);
  // Nonzero factors take the place of the defaults. Ambient red becomes 0.6 * 2 = 1.2 and is not
  // cut to 1.
  colour.ambient = 2.0;
  colour.specular = 0.1;
  struct Case {
    double transparency;
    float opacity;
  };
  for (const Case& c : {Case{0.0005, 1.0f}, Case{0.001, 1.0f}, Case{0.25, 0.75f}, Case{3.0, 0.0f}}) {
    colour.trans = c.transparency;
    bridge.MaterialFromColour(m, colour, kMaterialAll);
    EXPECT_FLOAT_EQ(m.diffuse.a, c.opacity) << c.transparency;
    EXPECT_FLOAT_EQ(m.ambient.a, c.opacity);
  }
  // Just over the limit: 0.001 still counts as opaque, while 0.0011 lowers the alpha to 0.9989.
  colour.trans = 0.0011;
  bridge.MaterialFromColour(m, colour, kMaterialAll);
  EXPECT_FLOAT_EQ(m.diffuse.a, static_cast<float>(1.0 - 0.0011));
  EXPECT_FLOAT_EQ(m.ambient.r, 0x99 / 255.0f * 2.0f);
  EXPECT_FLOAT_EQ(m.specular.g, 0.1f);
  // Flags 14 leave the alphas alone.
  colour.trans = 0.5;
  bridge.MaterialFromColour(m, colour, 14);
  // A transparency of 0.5 would give 0.5 here; the earlier 0.9989 shows that the alpha was not
  // written.
  EXPECT_FLOAT_EQ(m.diffuse.a, static_cast<float>(1.0 - 0.0011));
}

TEST_F(BridgeShape, ShapeMaterialComesFromOneColourOrFaceByFace) {
  const MaterialColor blue = colour_of(0xff0000);
  ASSERT_EQ(view.bridge().ApplyShapeMaterial(shape, &blue, nullptr, 0, 14), 1);
  CO3duPrimitive read = read_primitive(view.model(), shape, O3DU_PART_MATERIAL);
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(read.m_polygonList[i].m_material.diffuse.b, 1.0f);
  EXPECT_FLOAT_EQ(read.m_polygonList[6].m_material.diffuse.g, 1.0f);  // the white stroke stays
  view.render();
  const Rgb c = view.pixel(64, 48);
  EXPECT_TRUE(c[2] > 100 && c[0] < 30 && c[1] < 30);

  std::vector<MaterialColor> blocks(6, colour_of(0x00ff00));
  blocks[3] = colour_of(0x0000ff);  // face 3 is the front face, towards the camera
  // Without a single colour each face takes the block of its own index, so six blocks serve
  // polygons 0 to 5.
  view.bridge().ApplyShapeMaterial(shape, nullptr, blocks.data(), 6, 14);
  read = read_primitive(view.model(), shape, O3DU_PART_MATERIAL);
  EXPECT_FLOAT_EQ(read.m_polygonList[0].m_material.diffuse.g, 1.0f);
  EXPECT_FLOAT_EQ(read.m_polygonList[3].m_material.diffuse.r, 1.0f);
  EXPECT_FLOAT_EQ(read.m_polygonList[3].m_material.diffuse.g, 0.0f);
}

TEST_F(BridgeShape, FaceTexturesFollowTheirIdAndMirrorValue) {
  BoundingBox box;
  bbox_reset(&box);
  const BoxFaces faces = box_faces({0, 0, 0}, 1, kRed);
  const double uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  struct Case {
    int id;
    int mirror;
    int mode;
    int number;
  };
  // Id 0 means plain colour whatever the mirror value. Id -1 selects texture mode with number 0,
  // and a positive id is used as the number, as a sphere map when mirrored and as a normal texture
  // otherwise.
  for (const Case& c : {Case{0, 1, O3DU_MATERIAL_COLOR, 0}, Case{-1, 0, O3DU_TEXTURE, 0}, Case{5, 1, O3DU_SPHERE_MAP, 5},
                        Case{5, 0, O3DU_TEXTURE, 5}}) {
    MaterialColor colour = faces.colour;
    colour.texture_id = c.id;
    CO3duTrianglePolys polys;
    view.bridge().FillFacePolygon(polys, colour, c.mirror, 4, faces.points[0].data(), faces.normals[0].data(), uv,
                                  box);
    EXPECT_EQ(polys.m_materialMode, c.mode) << c.id;
    EXPECT_EQ(polys.m_textureNo, c.number);
    // Vertex 2 takes the third pair of uv, entries 4 and 5, which is (1, 1).
    EXPECT_DOUBLE_EQ(polys.m_vertexList[2].texture.x, 1.0);
    EXPECT_FLOAT_EQ(polys.m_vertexList[2].color.r, 0.0f);
    EXPECT_FLOAT_EQ(polys.m_material.power, 100.0f);
  }
}

TEST_F(BridgeShape, ShadowBitAndRemoval) {
  const int state = draw_state(view.model(), shape);
  // The call returns the new draw state, and only the shadow bit may differ from the old one. An
  // argument of 1 sets the bit that turns the shadow off.
  EXPECT_EQ(view.bridge().SetPositionShadow(shape, 1), state | O3DU_DRAW_NO_SHADOW);
  EXPECT_EQ(draw_state(view.model(), shape), state | O3DU_DRAW_NO_SHADOW);
  EXPECT_EQ(view.bridge().SetPositionShadow(shape, 0), state & ~O3DU_DRAW_NO_SHADOW);
  const int before = view.model().m_structure.GetCount();
  // Returns null, so the result can be stored over the old handle, which must not be used after
  // this.
  EXPECT_EQ(view.bridge().RemovePosition(shape), nullptr);
  EXPECT_EQ(view.model().m_structure.GetCount(), before - 1);
}

TEST_F(BridgeShape, NullHandlesChangeNothing) {
  CBusMDL& bridge = view.bridge();
  const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const MaterialColor colour = colour_of(kRed);
  EXPECT_EQ(bridge.SetDrawMode(nullptr, 1, 1), 0);
  EXPECT_EQ(bridge.ApplyShapeMaterial(nullptr, &colour, nullptr, 0, 15), 0);
  EXPECT_EQ(bridge.SetPositionTransparency(nullptr, 0.5), 0);
  EXPECT_EQ(bridge.SetTransparencyProps(nullptr, 0.5, 0), 0);
  EXPECT_EQ(bridge.SetPositionProps(nullptr, 0, 0), 0);
  EXPECT_EQ(bridge.SetPositionVisible(nullptr, 0), 0);
  EXPECT_EQ(bridge.SetPositionShadow(nullptr, 1), 0);
  EXPECT_EQ(bridge.SetPositionMatrix(nullptr, identity), 0);
  EXPECT_EQ(bridge.RemovePosition(nullptr), nullptr);
  CO3duPrimitive empty;
  EXPECT_EQ(bridge.AddItemShape(empty, 1, 0, 0, 0), nullptr);  // stroke lists alone make no shape
  // Only the fixture's box is left in the model: none of the null calls added or removed a shape.
  EXPECT_EQ(view.model().m_structure.GetCount(), 1);
}

TEST_F(BridgeShape, ViewportCountsFromTheBottomAndSetsTheAspect) {
  view.bridge().ApplyViewport(10, 20, 300, 200, 600);
  _R3idViewport viewport{};
  view.model().GetViewport(viewport);
  EXPECT_EQ(viewport.x, 10);
  // The given y counts from the top of a window 600 high, the stored one from the bottom: 600 - 20
  // - 200 = 380.
  EXPECT_EQ(viewport.y, 380);
  EXPECT_EQ(viewport.width, 300);
  EXPECT_EQ(viewport.height, 200);
  _R3idCamera camera;
  view.model().GetCamera(camera);
  EXPECT_NEAR(camera.aspect, 1.5, 1e-6);
  view.bridge().ApplyViewport(0, 0, 800, 600, 600);
  view.model().GetCamera(camera);
  EXPECT_NEAR(camera.aspect, 800.0 / 600.0, 1e-6);
}

TEST_F(BridgeShape, DefaultLightsAndBackground) {
  OfuColorValue background{};
  view.model().GetBkColor(background);
  // Drawn as a byte, 0.7 * 255 is about 178, the blue that the picture tests expect as background.
  EXPECT_FLOAT_EQ(background.b, 0.7f);
  EXPECT_FLOAT_EQ(background.r, 0.0f);
  OfuLight light;
  view.model().GetLight(1, light);
  EXPECT_EQ(light.on, 1);
  EXPECT_EQ(light.type, 1);
  EXPECT_DOUBLE_EQ(light.direction.z, -1.0);
  EXPECT_FLOAT_EQ(light.diffuse.r, 0.0f);
  // Reads into the same variable, which still has on set to 1 from light 1, so the 0 must come
  // from this call.
  view.model().GetLight(5, light);
  EXPECT_EQ(light.on, 0);
}

}  // namespace
}  // namespace scene_test
