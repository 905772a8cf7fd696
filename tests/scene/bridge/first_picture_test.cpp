// A model text read line by line into trunks, built by the generators and
// drawn through the bridge: the first picture of a model file.
#include "tests/scene/bridge/bridge_view.h"
#include "tests/scene/tree/scene_fixture.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace scene_test {
namespace {

const Rgb kBackground = {0, 0, 178};

bool red_dominant(const Rgb& c) { return c[0] > 100 && c[0] > 3 * c[1] && c[0] > 3 * c[2]; }
bool green_dominant(const Rgb& c) { return c[1] > 100 && c[1] > 3 * c[0] && c[1] > 3 * c[2]; }

// Each "trunk" or "refer" line opens a trunk under the root and becomes its
// head record; the other lines are items of the last trunk.
void load_model_text(SceneFixture& scene, const std::string& name) {
  std::ifstream file(std::string(KOBU_TEST_DATA_DIR) + "/scene/" + name, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(text.empty()) << name;
  XTrunk* trunk = nullptr;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    if (line.empty()) continue;
    if (line.starts_with("trunk\t") || line.starts_with("refer\t")) {
      trunk = scene.NewTrunk("");
      ASSERT_EQ(trunk->head_record().ParseLine(line.c_str()), 1) << line;
    } else {
      ASSERT_NE(trunk, nullptr);
      ASSERT_EQ(trunk->item(trunk->AddItem())->record().ParseLine(line.c_str()), 1) << line;
    }
  }
}

void build_all(FakeHost& host) {
  for (XTrunk* trunk : host.trunks) {
    for (int i = 1; i < trunk->item_count(); ++i) trunk->item(i)->Build(nullptr);
  }
}

// The camera on -y at the height of the boxes' middle, looking along +y
// with z up, as the controller places it before its first draw.
constexpr double kEyeY = -8000;
constexpr double kEyeZ = 500;

struct Pixel {
  int x;
  int y;
};

// Where a world point lands on the 128 x 96 picture (perspective of the
// container's field of view, the picture's aspect).
Pixel project(const ScenePoint& p, double field_of_view) {
  const double depth = p.y - kEyeY;
  const double half_height = depth * std::tan(field_of_view * M_PI / 360.0);
  const double half_width = half_height * BridgeView::kWidth / BridgeView::kHeight;
  const double x = (p.x / half_width + 1) / 2 * BridgeView::kWidth;
  const double y = (1 - (p.z - kEyeZ) / half_height) / 2 * BridgeView::kHeight;
  return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

ScenePoint world_centre(const XLeaves& item) { return image(item.box_centre, item.world); }

class FirstPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view.ready());
    scene.host.bridge = &view.bridge();
    _R3idCamera camera;
    view.model().GetCamera(camera);
    camera.eye = OfuVector3(0, kEyeY, kEyeZ);
    camera.target = OfuVector3(0, 0, kEyeZ);
    camera.nearClip = 100;
    camera.farClip = 100000;
    view.model().SetCamera(camera);
    field_of_view = camera.fieldOfView;

    ASSERT_NO_FATAL_FAILURE(load_model_text(scene, "first_picture.fig"));
    ASSERT_EQ(scene.host.trunks.size(), 4u);  // the root first
    store = scene.host.trunks[1];
    refer = scene.host.trunks[2];
    inner = scene.host.trunks[3];
    inner->SetParent(refer);
    scene.host.refer_ancestors[inner] = refer;
    build_all(scene.host);
    scene.root->UpdateWorldTransforms(1);
    box = store->item(1);
    ball = store->item(2);
    cylinder = store->item(3);
  }

  Pixel pixel_of(const XLeaves& item) const { return project(world_centre(item), field_of_view); }
  std::int64_t packed(Pixel p) const { return pack_window_point(p.x, p.y); }

  BridgeView view;
  SceneFixture scene;
  double field_of_view = 0;
  XTrunk* store = nullptr;
  XTrunk* refer = nullptr;
  XTrunk* inner = nullptr;
  XLeaves* box = nullptr;
  XLeaves* ball = nullptr;
  XLeaves* cylinder = nullptr;
};

TEST_F(FirstPicture, ModelTextShowsItsItemsAndPicksTheBox) {
  ASSERT_EQ(store->item_count(), 4);
  EXPECT_STREQ(store->head_record().name, "\x91\x71\x8C\xC9");  // 倉庫 in CP932
  EXPECT_EQ(box->record().kind, kObjectBox);
  EXPECT_EQ(cylinder->record().kind, kObjectCylinder);
  for (XLeaves* item : {box, ball, cylinder}) ASSERT_NE(item->primitive, nullptr) << item->record().name;
  // Placed 1500 apart along x, as the text says.
  EXPECT_NEAR(world_centre(*ball).x - world_centre(*box).x, 1500, 1);
  EXPECT_NEAR(world_centre(*cylinder).x - world_centre(*ball).x, 1500, 1);

  view.render();
  EXPECT_TRUE(near(view.pixel(1, 1), kBackground, 1));
  const Pixel at_box = pixel_of(*box);
  const Pixel at_ball = pixel_of(*ball);
  EXPECT_TRUE(red_dominant(view.pixel(at_box.x, at_box.y)));
  EXPECT_TRUE(green_dominant(view.pixel(at_ball.x, at_ball.y)));
  const Rgb grey = view.pixel(pixel_of(*cylinder).x, pixel_of(*cylinder).y);
  EXPECT_LT(std::abs(grey[0] - grey[1]) + std::abs(grey[1] - grey[2]), 12);
  EXPECT_GT(grey[0], 40);

  _OfuPosition* picked = view.bridge().PickPosition(packed(at_box));
  ASSERT_NE(picked, nullptr);
  std::uint64_t owner = 0;
  view.model().GetProp3(picked, kShapeItemKey, owner);
  EXPECT_EQ(owner, reinterpret_cast<std::uintptr_t>(box));
  EXPECT_EQ(view.bridge().PickPosition(pack_window_point(1, 1)), nullptr);

  double world[3] = {0, 0, 0};
  EXPECT_EQ(view.bridge().PickPoint(packed(at_box), world), box->primitive);
  const ScenePoint front = image(box->box_min, box->world);  // the face towards the camera
  EXPECT_NEAR(world[1], front.y, 1.0);
  EXPECT_NEAR(world[0], world_centre(*box).x, 100);  // within about two pixels
  EXPECT_NEAR(world[2], world_centre(*box).z, 100);
}

TEST_F(FirstPicture, MovingTheTrunkMovesTheBoxAndHidingItLeavesOnlyTheAlwaysPickable) {
  const Pixel before = pixel_of(*box);
  const ScenePoint moved{500, 0, 0};
  store->SetPlacement(&moved, nullptr);
  store->UpdateWorldTransforms(1);
  EXPECT_NEAR(world_centre(*box).x, -1000, 1);
  const Pixel after = pixel_of(*box);
  ASSERT_GT(after.x, before.x + 4);
  view.render();
  EXPECT_TRUE(red_dominant(view.pixel(after.x, after.y)));
  // The box's left edge was 500 left of its centre; the picture there is
  // now the background.
  const Pixel old_left = project({world_centre(*box).x - 1000 + 60, world_centre(*box).y, kEyeZ}, field_of_view);
  EXPECT_TRUE(near(view.pixel(old_left.x, old_left.y), kBackground, 1));
  EXPECT_EQ(view.bridge().PickPosition(packed(after)), box->primitive);

  store->SetVisible(0, 0);
  view.render();
  EXPECT_TRUE(near(view.pixel(after.x, after.y), kBackground, 1));
  EXPECT_TRUE(near(view.pixel(pixel_of(*ball).x, pixel_of(*ball).y), kBackground, 1));
  EXPECT_EQ(view.bridge().PickPosition(packed(after)), nullptr);

  // Hit setting -1 gives pick override 0: picked while hidden.
  store->SetVisible(1, 0);
  box->record().hit_setting = -1;
  box->Build(nullptr);
  store->UpdateWorldTransforms(1);
  store->SetVisible(0, 0);
  view.render();
  EXPECT_TRUE(near(view.pixel(after.x, after.y), kBackground, 1));
  EXPECT_EQ(view.bridge().PickPosition(packed(after)), box->primitive);
  EXPECT_EQ(view.bridge().PickPosition(packed(pixel_of(*ball))), nullptr);
}

TEST_F(FirstPicture, ItemUnderABlueReferDrawsBlueWithTheRefersTransparency) {
  XLeaves* referred = inner->item(1);
  ASSERT_NE(referred->primitive, nullptr);
  EXPECT_EQ(referred->record().colour.rgb, 0x0000ff);  // its own colour is red
  const CO3duPrimitive read = read_primitive(view.model(), referred->primitive, O3DU_PART_MATERIAL);
  ASSERT_GT(read.m_polygonList.GetSize(), 0);
  for (int i = 0; i < read.m_polygonList.GetSize(); ++i) {
    const auto& m = read.m_polygonList[i].m_material;
    EXPECT_FLOAT_EQ(m.diffuse.r, 0.0f);
    EXPECT_FLOAT_EQ(m.diffuse.b, 1.0f);
    EXPECT_FLOAT_EQ(m.diffuse.a, 0.5f);
  }

  // Drawn alone, half transparent over the background: bluer than it, no red.
  store->SetVisible(0, 0);
  view.render();
  const Rgb seen = view.pixel(pixel_of(*referred).x, pixel_of(*referred).y);
  EXPECT_LT(seen[0], 10);
  EXPECT_GT(seen[2], kBackground[2] + 10);

  // A refer head of transparency 0 leaves the item's own transparency.
  refer->head_record().colour.trans = 0;
  referred->record().colour.trans = 0.25;
  referred->Build(nullptr);
  const CO3duPrimitive own = read_primitive(view.model(), referred->primitive, O3DU_PART_MATERIAL);
  EXPECT_FLOAT_EQ(own.m_polygonList[0].m_material.diffuse.a, 0.75f);
  EXPECT_FLOAT_EQ(own.m_polygonList[0].m_material.diffuse.b, 1.0f);
}

}  // namespace
}  // namespace scene_test
