// Items and trunks of the scene on the bridge: the shape an item's faces
// become, and what trunks and parameter changes push to it.
#include "tests/scene/bridge/bridge_view.h"
#include "tests/scene/tree/scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "scene/text/stroke_font.h"

namespace scene_test {
namespace {

constexpr int kRed = 0x0000ff;
const Rgb kBackground = {0, 0, 178};

bool red_dominant(const Rgb& c) { return c[0] > 100 && c[0] > 3 * c[1] && c[0] > 3 * c[2]; }

// The view outlives the scene, whose items remove their shapes as they go.
class BridgeItem : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view.ready());
    scene.host.bridge = &view.bridge();
    trunk = scene.NewTrunk("t");
    item = SceneFixture::AddItem(trunk, "box");
    material_color_set_rgb(&item->record().colour, kRed);
    item->record().draw_mode = 1;
  }

  // The faces of a box of half size 1 with a stroke above it, as a
  // generator hands them over, built into the item's shape.
  void build() {
    CBusMDL& bridge = view.bridge();
    bridge.ClearFaceRecords();
    const BoxFaces faces = box_faces({0, 0, 0}, 1, kRed);
    for (std::size_t i = 0; i < faces.points.size(); ++i) {
      bridge.AddFaceRecord(faces.points[i].data(), 4, &item->record().colour, faces.normals[i].data(), nullptr, 0);
    }
    add_stroke();
    item->primitive = bridge.BuildPrimitive(item);
    for (const FaceRecord& r : bridge.face_records().records()) item->face_colours.push_back(r.colour);
    bridge.ClearFaceRecords();
  }
  void add_stroke() {
    StrokeListStore& strokes = view.bridge().stroke_lists();
    strokes.AddStrokeList();
    strokes.add_point({-5, 0, 3});
    strokes.add_point({5, 0, 3});
    strokes.commit();
  }

  BridgeView view;
  SceneFixture scene;
  XTrunk* trunk = nullptr;
  XLeaves* item = nullptr;
};

TEST_F(BridgeItem, FacesBecomeOneShapeOwnedByTheItem) {
  build();
  ASSERT_NE(item->primitive, nullptr);
  std::uint64_t owner = 0;
  view.model().GetProp3(item->primitive, kShapeItemKey, owner);
  EXPECT_EQ(owner, reinterpret_cast<std::uintptr_t>(item));
  EXPECT_EQ(int_prop(view.model(), item->primitive, kShapeFaceCountKey), 6);
  EXPECT_EQ(read_primitive(view.model(), item->primitive, O3DU_PART_TYPE).m_polygonList.GetSize(), 7);
  EXPECT_DOUBLE_EQ(item->box_min.z, -1.0);  // the stroke at z 3 is left out
  EXPECT_DOUBLE_EQ(item->box_max.z, 1.0);
  EXPECT_DOUBLE_EQ(item->box_centre.x, 0.0);
  EXPECT_EQ(view.bridge().face_records().count(), 0);
  EXPECT_EQ(view.bridge().stroke_lists().count(), 0);  // cleared with the faces

  // Stroke lists alone make no shape.
  add_stroke();
  EXPECT_EQ(view.bridge().BuildPrimitive(item), nullptr);

  const int shapes = view.model().m_structure.GetCount();
  item->ClearFaces();
  EXPECT_EQ(item->primitive, nullptr);
  EXPECT_EQ(view.model().m_structure.GetCount(), shapes - 1);
}

TEST_F(BridgeItem, StrokeFontPastesFollowTheFacesInTheShape) {
  ASSERT_NE(load_stroke_font(KOBU_STROKE_FONT_FOLDER), nullptr);
  item->record().sizes[0] = item->record().sizes[1] = item->record().sizes[2] = 1000;
  // One red stroke ("\x88\xea" is the kanji for one) 10 above the top face.
  item->record().ParsePasteList("A;0;[tobfont=5:\x88\xea:400:400:0:0:1:3:255.0.0:500:500:1010];;;;;;;;;;;|");
  ASSERT_EQ(item->record().paste_count, 1);
  item->Build(nullptr);
  ASSERT_NE(item->primitive, nullptr);
  EXPECT_EQ(int_prop(view.model(), item->primitive, kShapeFaceCountKey), 6);
  EXPECT_EQ(read_primitive(view.model(), item->primitive, O3DU_PART_TYPE).m_polygonList.GetSize(), 7);

  // Seen from (almost) straight above on a white box, the stroke shows red
  // along its projected line and nothing red a few rows above or below it.
  material_color_set_rgb(&item->record().colour, 0xffffff);
  item->Build(nullptr);
  _R3idCamera camera;
  view.model().GetCamera(camera);
  camera.eye = OfuVector3(500, 499, 4000);
  camera.target = OfuVector3(500, 500, 0);
  camera.nearClip = 100;
  camera.farClip = 10000;
  view.model().SetCamera(camera);
  view.render();
  // The stroke runs along y = 500, a row at the picture's middle (48).
  int longest_row = 0;
  for (int y = 0; y < BridgeView::kHeight; ++y) {
    int red = 0;
    for (int x = 0; x < BridgeView::kWidth; ++x) red += red_dominant(view.pixel(x, y)) ? 1 : 0;
    if (y < 44 || y > 52) {
      EXPECT_EQ(red, 0) << "row " << y;
    }
    longest_row = std::max(longest_row, red);
  }
  EXPECT_GE(longest_row, 15) << "338 units of stroke at about 3000 from the eye";
  EXPECT_FALSE(red_dominant(view.pixel(64, 40)));
  EXPECT_FALSE(red_dominant(view.pixel(64, 56)));

  // Without a stroke-font paste the shape holds the faces alone.
  item->record().ClearPasteList();
  item->Build(nullptr);
  ASSERT_NE(item->primitive, nullptr);
  EXPECT_EQ(read_primitive(view.model(), item->primitive, O3DU_PART_TYPE).m_polygonList.GetSize(), 6);
}

TEST_F(BridgeItem, TextPasteTexturesItsFace) {
  // A white item, so the texture's own colours show.
  material_color_set_rgb(&item->record().colour, 0xffffff);
  item->record().sizes[0] = item->record().sizes[1] = item->record().sizes[2] = 3;
  item->record().ParsePasteList("A;5000;[text=0:AB:0:0:100:255.0.0::0.0.255:8:0];3;3;|");
  ASSERT_EQ(item->record().paste_count, 1);
  item->Build(nullptr);
  ASSERT_NE(item->primitive, nullptr);
  EXPECT_EQ(view.bridge().Textures().Count(), 1);
  view.render();
  // The front face (x and z from 0 to 3, above and right of the centre)
  // shows the blue box colour with red lettering on it.
  int blue = 0;
  int red = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 64; x < 128; ++x) {
      const Rgb c = view.pixel(x, y);
      if (c[2] > 100 && c[2] > 3 * c[0] && c[2] > 3 * c[1]) ++blue;
      if (red_dominant(c)) ++red;
    }
  }
  EXPECT_GT(blue, 200);
  EXPECT_GT(red, 20);
  EXPECT_EQ(view.pixel(2, 94), kBackground);
}

TEST_F(BridgeItem, WorldTransformsMoveTheShape) {
  build();
  scene.root->UpdateWorldTransforms(1);
  view.render();
  EXPECT_TRUE(red_dominant(view.pixel(64, 48)));
  EXPECT_EQ(view.bridge().PickPosition(pack_window_point(64, 48)), item->primitive);

  const ScenePoint moved{2.5, 0, 0};
  trunk->SetPlacement(&moved, nullptr);
  scene.root->UpdateWorldTransforms(1);
  view.render();
  EXPECT_TRUE(near(view.pixel(64, 48), kBackground, 1));
  EXPECT_EQ(view.bridge().PickPosition(pack_window_point(64, 48)), nullptr);
  int right = -1;
  for (int x = 127; x > 64 && right < 0; --x) {
    if (red_dominant(view.pixel(x, 48))) right = x;
  }
  ASSERT_GT(right, 80);
  double world[3];
  EXPECT_EQ(view.bridge().PickPoint(pack_window_point(right - 3, 48), world), item->primitive);
  EXPECT_GT(world[0], 1.5);  // on the moved box's front face
  EXPECT_LT(world[0], 3.5);
  EXPECT_NEAR(world[1], -1.0, 0.02);
}

TEST_F(BridgeItem, HiddenTrunkShowsNothingAndOnlyAnAlwaysPickableItemStaysPickable) {
  build();
  scene.root->UpdateWorldTransforms(1);
  trunk->SetVisible(0, 0);
  view.render();
  EXPECT_TRUE(near(view.pixel(64, 48), kBackground, 1));
  EXPECT_EQ(view.bridge().PickPosition(pack_window_point(64, 48)), nullptr);

  trunk->SetVisible(1, 0);
  EXPECT_EQ(view.bridge().PickPosition(pack_window_point(64, 48)), item->primitive);

  item->ClearFaces();
  item->record().hit_setting = -1;  // pick override 0
  build();
  scene.root->UpdateWorldTransforms(1);
  trunk->SetVisible(0, 0);
  view.render();
  EXPECT_TRUE(near(view.pixel(64, 48), kBackground, 1));
  EXPECT_EQ(view.bridge().PickPosition(pack_window_point(64, 48)), item->primitive);
}

TEST_F(BridgeItem, ShadowAndDrawModesFollowTheHeadRecord) {
  build();
  struct Case {
    int head;
    int own;
    bool no_shadow;
  };
  for (const Case& c : {Case{0, 1, false}, Case{1, 0, true}, Case{2, 1, true}, Case{2, 0, false}}) {
    trunk->head_record().shadow = c.head;
    item->record().shadow = c.own;
    trunk->ApplyShadow(1, 0);
    EXPECT_EQ((draw_state(view.model(), item->primitive) & O3DU_DRAW_NO_SHADOW) != 0, c.no_shadow) << c.head;
  }

  item->record().line_width = 4;
  trunk->head_record().draw_mode = 2;  // the head's wire mode wins
  trunk->ApplyItemDrawModes();
  CO3duPrimitive read = read_primitive(view.model(), item->primitive, O3DU_PART_TYPE);
  EXPECT_EQ(read.m_polygonList[0].m_type, O3DU_LINE_STRIP);
  EXPECT_FLOAT_EQ(read.m_polygonList[0].m_lineWidth, 4.0f);
  trunk->head_record().draw_mode = 0;  // the item's own solid mode
  trunk->ApplyItemDrawModes();
  read = read_primitive(view.model(), item->primitive, O3DU_PART_TYPE);
  EXPECT_EQ(read.m_polygonList[0].m_type, O3DU_TRIANGLE_FAN);
}

TEST_F(BridgeItem, ParameterChangesReachTheShape) {
  build();
  // Transparency: every face's opacity and the pick properties.
  EXPECT_EQ(item->SetParam(kParamTrans, 2.0), kChangeTransparency);
  CO3duPrimitive read = read_primitive(view.model(), item->primitive, O3DU_PART_MATERIAL);
  EXPECT_FLOAT_EQ(read.m_polygonList[0].m_material.diffuse.a, 0.0f);
  EXPECT_EQ(int_prop(view.model(), item->primitive, kShapePickOverrideKey), 1);
  EXPECT_EQ(int_prop(view.model(), item->primitive, kShapeOpaqueKey), 0);
  item->SetParam(kParamTrans, 0.5);
  read = read_primitive(view.model(), item->primitive, O3DU_PART_MATERIAL);
  EXPECT_FLOAT_EQ(read.m_polygonList[5].m_material.diffuse.a, 0.5f);
  EXPECT_EQ(int_prop(view.model(), item->primitive, kShapePickOverrideKey), -1);

  // Colour: green 255 and red 0 turn the faces green; the alpha stays.
  item->SetParam(kParamRed + 1, 255);
  EXPECT_EQ(item->SetParam(kParamRed, 0), kChangeColour);
  read = read_primitive(view.model(), item->primitive, O3DU_PART_MATERIAL);
  EXPECT_FLOAT_EQ(read.m_polygonList[2].m_material.diffuse.r, 0.0f);
  EXPECT_FLOAT_EQ(read.m_polygonList[2].m_material.diffuse.g, 1.0f);
  EXPECT_FLOAT_EQ(read.m_polygonList[2].m_material.diffuse.a, 0.5f);

  // Draw mode: the polygon type follows the decoded draw mode.
  item->SetParam(kParamDispmode, 3);
  const int expected = (item->record().draw_mode & 1) != 0 ? O3DU_TRIANGLE_FAN : O3DU_LINE_STRIP;
  read = read_primitive(view.model(), item->primitive, O3DU_PART_TYPE);
  EXPECT_EQ(read.m_polygonList[0].m_type, expected);
  EXPECT_EQ(read.m_polygonList[6].m_type, O3DU_LINE_LIST);
}

}  // namespace
}  // namespace scene_test
