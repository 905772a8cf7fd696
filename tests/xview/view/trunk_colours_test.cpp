// Trunk colour and translucency pushes into the shapes' materials, refer
// colours handed down at redraw, the around-only display, the action-items
// display and the small display switches.
#include <gtest/gtest.h>

#include "common/text/colour.h"
#include "common/text/heap_string.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/owner_window.h"
#include "tests/xview/view/view_pixels.h"
#include "xview/core/xview.h"

namespace {

using view_test::bluish;
using view_test::kRed;
using view_test::kSize;
using view_test::kWindowsGreen;
using view_test::pixel;
using view_test::reddish;
using view_test::Rgb;
using xview_test::OwnerWindow;

constexpr int kBlue = 0xFF0000;
constexpr int kGrey = 0x808080;

class TrunkColoursTest : public ::testing::Test {
 protected:
  TrunkColoursTest() : view(owner.handle(), nullptr) {
    view.background_colour = kWindowsGreen;
    view.LayoutWindows(0, kSize, kSize);
    view.SetCamera({0, -2000, 0}, {0, 0, 0}, 55, 0);
  }
  // A box trunk of the given side centred on the point.
  XTrunk* box(ScenePoint centre, double side, int colour) {
    const double corner[3] = {centre.x - side / 2, centre.y - side / 2, centre.z - side / 2};
    return placed(view.CreateBoxTrunk(corner, side, side, side, 0, colour));
  }
  // The new trunk with its transforms computed, as its creator does.
  XTrunk* placed(int index) {
    XTrunk* trunk = view.GetTrunk(index);
    trunk->UpdateWorldTransforms(1);
    return trunk;
  }
  XTrunk* refer(int colour) {
    XTrunk* trunk = view.GetTrunk(view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "part"));
    trunk->head_record().frefer = str_set(trunk->head_record().frefer, "part.fig");
    material_color_set_rgb(&trunk->head_record().colour, colour);
    return trunk;
  }
  // The material of the shape's first face.
  _OfuMaterial material(const XLeaves* item) {
    CO3duPrimitive primitive;
    view.bridge->Modelar()->GetPrimitive(item->primitive, primitive, O3DU_PART_MATERIAL);
    return primitive.m_polygonList[0].m_material;
  }
  bool hidden(XLeaves* item) {
    return (view.bridge->Modelar()->GetDrawMode(item->primitive) & O3DU_DRAW_HIDDEN) != 0;
  }
  // A copy of the trunk's first item with a changed record, rebuilt.
  template <typename Change>
  XLeaves* copy_item(XTrunk* trunk, Change change) {
    trunk->AddItemCopy(1, trunk->item(1));
    XLeaves* item = trunk->item(trunk->item_count() - 1);
    change(item->record());
    item->Build(nullptr);
    return item;
  }
  Rgb centre() { return pixel(*view.main_dc, kSize / 2, kSize / 2); }

  OwnerWindow owner{kSize, kSize};
  XView view;
};

TEST_F(TrunkColoursTest, AReferColourOverridesTheOwnColourOfTrunksInsideIt) {
  XTrunk* part = refer(kBlue);
  XTrunk* inner = box({0, 0, 0}, 1200, kGrey);
  material_color_set_rgb(&inner->head_record().colour, kRed);
  inner->SetParent(part);
  view.Redraw(0);
  EXPECT_EQ(inner->colour_override, kBlue);
  EXPECT_EQ(part->colour_override, 0);  // a refer keeps its own override
  Rgb c = centre();
  EXPECT_TRUE(bluish(c)) << c[0] << " " << c[1] << " " << c[2];

  // Outside every reference the trunk's own colour wins.
  inner->SetParent(view.root);
  view.Redraw(0);
  EXPECT_EQ(inner->colour_override, kRed);
  c = centre();
  EXPECT_TRUE(reddish(c)) << c[0] << " " << c[1] << " " << c[2];

  // A refer without a colour hands down none: the own colour shows again.
  XTrunk* plain = refer(0);
  inner->SetParent(plain);
  inner->colour_override = kBlue;
  view.Redraw(0);
  EXPECT_EQ(inner->colour_override, 0);
  c = centre();
  EXPECT_TRUE(reddish(c)) << c[0] << " " << c[1] << " " << c[2];
}

TEST_F(TrunkColoursTest, HighlightLeavesItemsAboveTheTranslucencyLimitAlone) {
  XTrunk* trunk = box({0, 0, 0}, 400, kRed);
  const struct {
    double own;
    float alpha_after;
  } cases[] = {{0.0, 0.5f}, {0.99, 0.5f}, {0.995, 0.005f}, {1.0, 0.0f}};
  std::vector<XLeaves*> items;
  for (const auto& c : cases) {
    items.push_back(copy_item(trunk, [&](COBJECTA& r) { r.colour.trans = c.own; }));
  }
  trunk->transparency_override = 0.5;
  view.ApplyTrunkHighlight(trunk->number, nullptr);
  for (std::size_t i = 0; i < items.size(); ++i)
    EXPECT_NEAR(material(items[i]).diffuse.a, cases[i].alpha_after, 1e-6) << cases[i].own;

  trunk->transparency_override = 0;
  trunk->colour_override = 0;
  view.ApplyTrunkHighlight(trunk->number, trunk);
  EXPECT_NEAR(material(items[0]).diffuse.a, 1.0, 1e-6);
  EXPECT_NEAR(material(items[1]).diffuse.a, 0.01, 1e-6);
}

TEST_F(TrunkColoursTest, RemovingAColourOverrideRestoresColoursButNotTranslucency) {
  XTrunk* trunk = box({0, 0, 0}, 1200, kRed);
  XLeaves* item = trunk->item(1);
  const float own_red = material(item).diffuse.r;
  ASSERT_GT(own_red, 0.5f);

  trunk->transparency_override = 0.5;
  view.ApplyTrunkTransparency(trunk->number);
  EXPECT_NEAR(material(item).diffuse.a, 0.5, 1e-6);
  EXPECT_FLOAT_EQ(material(item).diffuse.r, own_red);  // colour untouched

  trunk->colour_override = kBlue;
  view.ApplyTrunkColor(trunk->number);
  EXPECT_FLOAT_EQ(material(item).diffuse.r, 0);
  EXPECT_GT(material(item).diffuse.b, 0.5f);
  EXPECT_NEAR(material(item).diffuse.a, 0.5, 1e-6);

  trunk->colour_override = 0;
  view.ApplyTrunkColor(trunk->number);
  EXPECT_FLOAT_EQ(material(item).diffuse.r, own_red);
  EXPECT_FLOAT_EQ(material(item).diffuse.b, 0);
  EXPECT_NEAR(material(item).diffuse.a, 0.5, 1e-6);

  trunk->transparency_override = 0;
  view.ApplyTrunkTransparency(trunk->number);
  EXPECT_NEAR(material(item).diffuse.a, 1.0, 1e-6);
  view.Redraw(0);
  const Rgb c = centre();
  EXPECT_TRUE(reddish(c)) << c[0] << " " << c[1] << " " << c[2];
}

TEST_F(TrunkColoursTest, AroundOnlyDisplayHidesTrunksFarFromTheLookAtPoint) {
  // Small boxes: near by position, far by position, hidden by its switch;
  // tall columns: near through their axis, or with the look-at point past
  // an end of the axis by less or more than the near distance.
  XTrunk* near_box = box({1000, 0, 0}, 100, kRed);
  XTrunk* far_box = box({0, 9000, 0}, 100, kRed);
  XTrunk* switched_off = box({0, 0, 500}, 100, kRed);
  switched_off->display = 0;
  const auto column = [&](double x, double bottom, double height) {
    const double corner[3] = {x - 50, -50, bottom};
    return placed(view.CreateBoxTrunk(corner, 100, 100, height, 0, kRed));
  };
  XTrunk* through_axis = column(3000, -2000, 20000);
  XTrunk* past_end_near = column(3000, -3900 - 100, 100);
  XTrunk* past_end_far = column(3000, -4100 - 100, 100);
  XTrunk* off_axis = column(4100, -2000, 20000);

  view.around_only = 1;
  view.Redraw(0);
  const struct {
    XTrunk* trunk;
    int near;
  } expected[] = {{near_box, 1},     {far_box, 0},      {switched_off, 0}, {through_axis, 1},
                  {past_end_near, 1}, {past_end_far, 0}, {off_axis, 0}};
  for (const auto& e : expected) {
    EXPECT_EQ(e.trunk->shown, e.near) << e.trunk->number;
    EXPECT_EQ(hidden(e.trunk->item(1)), e.near == 0) << e.trunk->number;
  }

  // Looking elsewhere brings the far box back.
  view.SetCamera({0, 7000, 0}, {0, 9000, 0}, 55, 0);
  view.Redraw(0);
  EXPECT_EQ(far_box->shown, 1);
  EXPECT_FALSE(hidden(far_box->item(1)));
  EXPECT_TRUE(hidden(near_box->item(1)));

  // Switched off, the display leaves the flags; restoring shows what the
  // trunk's switch allows, and the flags follow the switches again.
  view.around_only = 0;
  view.SetCamera({0, -2000, 0}, {0, 0, 0}, 55, 0);
  view.Redraw(0);
  EXPECT_EQ(near_box->shown, 0);
  EXPECT_EQ(view.RestoreShownItems(), view.trunk_count);
  EXPECT_FALSE(hidden(near_box->item(1)));
  EXPECT_TRUE(hidden(switched_off->item(1)));
  view.ResetShownFlags();
  EXPECT_EQ(near_box->shown, 1);
  EXPECT_EQ(switched_off->shown, 0);
}

TEST_F(TrunkColoursTest, ActionItemsStandOutAndTheToggleRestoresTheirLook) {
  XTrunk* trunk = box({0, 0, 0}, 400, kRed);
  XLeaves* plain = trunk->item(1);
  XLeaves* acting = copy_item(trunk, [](COBJECTA& r) { r.action = str_set(r.action, "M;x;rz;0;90;1"); });
  const auto first_type = [&](const XLeaves* item) {
    CO3duPrimitive primitive;
    view.bridge->Modelar()->GetPrimitive(item->primitive, primitive, O3DU_PART_TYPE);
    return primitive.m_polygonList[0].m_type;
  };
  const int own_type = first_type(plain);

  view.HandleViewMessage(view.main_window, JCOM_ACTION_LEAVES_DISP, 0, 0);
  EXPECT_EQ(view.action_items_shown, 1);
  EXPECT_EQ(first_type(acting), O3DU_TRIANGLE_FAN);
  EXPECT_NEAR(material(acting).diffuse.a, 1.0, 1e-6);
  EXPECT_EQ(first_type(plain), O3DU_LINE_STRIP);
  EXPECT_NEAR(material(plain).diffuse.a, 0.1, 1e-6);

  view.HandleViewMessage(view.main_window, JCOM_ACTION_LEAVES_DISP, 0, 0);
  EXPECT_EQ(view.action_items_shown, 0);
  EXPECT_EQ(first_type(plain), own_type);
  EXPECT_NEAR(material(plain).diffuse.a, 1.0, 1e-6);
}

TEST_F(TrunkColoursTest, TranslucentModeStepsThroughThreeModesAndRedraws) {
  const struct {
    int from, to;
  } steps[] = {{0, 1}, {1, 2}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
  for (const auto& s : steps) {
    view.colouring_mode = s.from;
    owner.received.clear();
    view.HandleViewMessage(view.main_window, JCOM_DISP_TRANSPA, 0, 0);
    EXPECT_EQ(view.colouring_mode, s.to) << s.from;
    EXPECT_EQ(owner.with(JCOM_STATUS_TEXT).size(), 1u) << s.from;
    EXPECT_TRUE(owner.with(JCOM_DISP_TRANSPA).empty());  // handled, not passed on
  }
}

}  // namespace
