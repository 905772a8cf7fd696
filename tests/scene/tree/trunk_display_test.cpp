/*
 * Checks how trunks choose their highlight, drawing mode, colour and visibility, and how axes are
 * drawn. Family supplies a chain of ancestor, selected and child with an unrelated trunk beside
 * it; tests set the host's modes, call an update method and read the overrides or records it
 * leaves. The axis test draws into a raster image and reads pixel colours back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/dc/raster_dc.h"
#include "tests/scene/tree/scene_fixture.h"

namespace {

using scene_test::SceneFixture;

// The marks are set by hand, 2 for the ancestor and 1 for the child, so highlights can be tested
// without first asking the host to mark the family. The pointers belong to s and last as long as
// it does.
struct Family {
  SceneFixture s;
  XTrunk* ancestor;
  XTrunk* selected;
  XTrunk* child;
  XTrunk* other;
  Family() {
    ancestor = s.NewTrunk("ancestor");
    selected = s.NewTrunk("selected");
    child = s.NewTrunk("child");
    other = s.NewTrunk("other");
    selected->SetParent(ancestor);
    child->SetParent(selected);
    s.host.selected_trunk = selected->number;
    ancestor->family_mark = 2;
    child->family_mark = 1;
  }
};

struct ColouringCase {
  int mode;
  int edit_kind;
  int selected[2];
  int child[2];  // colour, translucency x 10000
  int ancestor[2];
  int other[2];
};

// want holds the colour and then the translucency times 10000. The second is compared with a
// tolerance because a product such as 0.9 * 10000 need not be exact. The mode and trunk go into
// the message, since every row of the table fails on the same lines.
void expect_highlight(XTrunk* t, const int* want, const ColouringCase& c, const char* who) {
  t->UpdateHighlight();
  EXPECT_EQ(t->colour_override, want[0]) << "mode " << c.mode << " " << who;
  EXPECT_NEAR(t->transparency_override * 10000, want[1], 1e-6) << "mode " << c.mode << " " << who;
}

TEST(TrunkDisplay, ColouringModesTable) {
  const int g = kColourGrey;
  // Mode 0 makes only the selected trunk half translucent, and edit kind 1 takes that away. Mode 2
  // ignores family marks, mode 3 colours child and ancestor by them, and mode 4 does so for the
  // child only. In mode 3 with edit kind 1 the selected trunk turns grey like an unrelated one.
  // Modes 5 and 9 set no override.
  const ColouringCase cases[] = {
      {0, -1, {0, 5000}, {0, 0}, {0, 0}, {0, 0}},
      {0, 1, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {1, -1, {0, 0}, {0, 9000}, {0, 9000}, {0, 9000}},
      {2, -1, {kColourRed, 1}, {g, 9000}, {g, 9000}, {g, 9000}},
      {3, -1, {kColourRed, 1}, {kColourGreen, 1}, {kColourYellow, 1}, {g, 9000}},
      {3, 1, {g, 9000}, {kColourGreen, 1}, {kColourYellow, 1}, {g, 9000}},
      {4, -1, {kColourRed, 1}, {kColourGreen, 1}, {g, 9000}, {g, 9000}},
      {5, -1, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {9, -1, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const ColouringCase& c : cases) {
    // A new family for each case keeps overrides from carrying over to the next.
    Family f;
    f.s.host.colouring_mode = c.mode;
    f.s.host.one_shot_edit_kind = c.edit_kind;
    expect_highlight(f.selected, c.selected, c, "selected");
    expect_highlight(f.child, c.child, c, "child");
    expect_highlight(f.ancestor, c.ancestor, c, "ancestor");
    expect_highlight(f.other, c.other, c, "other");
  }
}

TEST(TrunkDisplay, HighlightIsPushedAndRefreshClearsFamilyMarks) {
  Family f;
  f.s.host.colouring_mode = 3;
  f.s.host.calls.clear();
  // Unlike UpdateHighlight, this asks the host to mark the family, and it leaves the marks at 0
  // afterwards. The selected trunk still ends up red, as in the mode 3 row of the table.
  f.selected->RefreshHighlights();
  EXPECT_EQ(f.child->family_mark, 0);
  EXPECT_EQ(f.ancestor->family_mark, 0);
  const auto& calls = f.s.host.calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "MarkSelectionFamily"), calls.end());
  EXPECT_EQ(f.selected->colour_override, kColourRed);
}

TEST(TrunkDisplay, DrawModesFollowSelectionAndWireframe) {
  Family f;
  f.s.host.wireframe = 1;
  f.other->UpdateDisplayState();
  EXPECT_EQ(f.other->head_record().draw_mode, 2);
  // Preset to 2 so that the 0 expected below proves the update resets a selected trunk even while
  // wireframe is on.
  f.selected->head_record().draw_mode = 2;
  f.selected->UpdateDisplayState();
  EXPECT_EQ(f.selected->head_record().draw_mode, 0);
  f.s.host.wireframe = 0;
  f.other->UpdateDisplayState();
  EXPECT_EQ(f.other->head_record().draw_mode, 0);
}

TEST(TrunkDisplay, EffectiveColourAndTransparency) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
  EXPECT_EQ(t->GetEffectiveColour(), 0);
  t->head_record().colour.rgb = 0x123456;
  t->head_record().colour.trans = 0.25;
  EXPECT_EQ(t->GetEffectiveColour(), 0x123456);
  EXPECT_EQ(t->GetEffectiveTransparency(), 0.25);
  // A nonzero override wins over the head record; while it is 0 the record's own value shows. An
  // override of 0 therefore means none, not black.
  t->colour_override = 0xFF;
  t->transparency_override = 0.5;
  EXPECT_EQ(t->GetEffectiveColour(), 0xFF);
  EXPECT_EQ(t->GetEffectiveTransparency(), 0.5);
}

TEST(TrunkDisplay, VisibilityReachesTheSubtree) {
  Family f;
  // The second argument carries the change to the whole subtree, here two levels down to child.
  // With 0, as in the next call, only the trunk itself changes and child stays hidden.
  f.ancestor->SetVisible(0, 1);
  EXPECT_EQ(f.child->display, 0);
  EXPECT_EQ(f.child->shown, 0);
  f.ancestor->SetVisible(1, 0);
  EXPECT_EQ(f.ancestor->display, 1);
  EXPECT_EQ(f.child->display, 0);
}

// A camera at (-1000, 0, 0) looking along +x: view = model moved by +1000.
void look_along_x(ViewProjection* vp) {
  const ScenePoint eye{-1000, 0, 0};
  mat4_translation(&vp->model_to_view, &eye, -1.0);
  // The opposite sign makes this the inverse of the matrix above: the model origin goes to (1000,
  // 0, 0) in the view and back.
  mat4_translation(&vp->view_to_model, &eye, 1.0);
  view_projection_set_screen(vp, 200, 200);
}

// The colours of the pixels on the segment from the centre to (x, y).
std::set<platform::ColorRef> colours_towards(const QImage& image, int dx, int dy) {
  std::set<platform::ColorRef> out;
  // Starting at 5 skips the centre, where the axes meet, and ending at 29 stays on the drawn line.
  // A result with a single colour means the line has no gaps.
  for (int k = 5; k < 30; ++k) {
    const QRgb p = image.pixel(100 + dx * k, 100 + dy * k);
    // ColorRef keeps red in the lowest byte, so a red pixel comes out as 0x0000FF and cyan as
    // 0xFFFF00.
    out.insert(static_cast<platform::ColorRef>(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16));
  }
  return out;
}

TEST(TrunkDisplay, AxesDrawInTheirColours) {
  SceneFixture s;
  look_along_x(&s.host.projection);
  XTrunk* t = s.NewTrunk("t");
  XLeaves* item = SceneFixture::AddItem(t, "i");
  s.root->UpdateWorldTransforms(1);
  // Looking along +x: model y points left on screen, z up.
  platform::RasterDc dc(200, 200);
  // Bit 2 asks for the y axis and bit 4 for z. The x axis is left out, as it runs along the line
  // of sight.
  t->DrawAxesGdi(&dc, 2 | 4, 500);
  EXPECT_EQ(colours_towards(dc.image(), -1, 0), std::set<platform::ColorRef>{0x0000FF});
  EXPECT_EQ(colours_towards(dc.image(), 0, -1), std::set<platform::ColorRef>{0xFFFF00});

  platform::RasterDc item_dc(200, 200);
  // The last argument picks the shade: 2 gives pale red and green, 0 the full green seen below.
  item->DrawAxesGdi(&item_dc, 2 | 4, 500, 2);
  EXPECT_EQ(colours_towards(item_dc.image(), -1, 0), std::set<platform::ColorRef>{0x8080FF});
  EXPECT_EQ(colours_towards(item_dc.image(), 0, -1), std::set<platform::ColorRef>{0x80FF80});
  // Wiped to black so that a leftward colour of 0 proves the y axis was not drawn this time.
  item_dc.image().fill(Qt::black);
  item->DrawAxesGdi(&item_dc, 4, 500, 0);
  EXPECT_EQ(colours_towards(item_dc.image(), 0, -1), std::set<platform::ColorRef>{0x00FF00});
  EXPECT_EQ(colours_towards(item_dc.image(), -1, 0), std::set<platform::ColorRef>{0});
}

}  // namespace
