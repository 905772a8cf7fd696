// Pushing a trunk's colour and translucency overrides into the materials of
// its items' shapes, and handing refer colours down a subtree.
#include <algorithm>
#include <vector>

#include "common/text/colour.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr int kColourParts = kMaterialAmbient | kMaterialDiffuse | kMaterialSpecular;
// Items more translucent than this keep their own look under a highlight.
constexpr double kHighlightTranslucencyLimit = 0.99;

// The items after the head item.
template <typename Visit>
void for_each_body_item(XTrunk& trunk, Visit visit) {
  for (int i = 1; i < trunk.item_count(); ++i)
    if (XLeaves* item = trunk.item(i)) visit(*item);
}

}  // namespace

// Pushes colour and translucency in one go. A trunk passed in is used as it is, and trunk_index is
// looked up only when it is null.
void XView::ApplyTrunkHighlight(int trunk_index, XTrunk* trunk) {
  if (trunk == nullptr) trunk = GetTrunk(trunk_index);
  if (trunk == nullptr || !bridge) return;
  const int colour = trunk->GetEffectiveColour();
  const double translucency = trunk->GetEffectiveTransparency();
  // Zero means "no override" for both values, so an effective colour of 0 cannot be used to paint
  // a trunk black.
  if (colour == 0 && translucency == 0) {
    for_each_body_item(*trunk, [&](XLeaves& item) { bridge->ApplyItemMaterial(&item, nullptr, kMaterialAll); });
    return;
  }
  for_each_body_item(*trunk, [&](XLeaves& item) {
    if (item.record().colour.trans > kHighlightTranslucencyLimit) return;
    // The look starts from the item's own record, so an override that is zero leaves that part as
    // the item has it: with only a colour set, an item of translucency 0.4 keeps 0.4.
    MaterialColor look = item.record().colour;
    if (translucency != 0) look.trans = translucency;
    if (colour != 0) material_color_set_rgb(&look, colour);
    bridge->ApplyItemMaterial(&item, &look, kMaterialAll);
  });
}

int XView::ApplyTrunkColor(int trunk_number) {
  XTrunk* trunk = GetTrunk(trunk_number);
  if (trunk == nullptr || !bridge) return 1;
  const int colour = trunk->GetEffectiveColour();
  if (colour == 0) {
    for_each_body_item(*trunk, [&](XLeaves& item) { bridge->ApplyItemMaterial(&item, nullptr, kColourParts); });
    return 1;
  }
  // Unlike ApplyTrunkHighlight, one look made from the head record serves all body items; the mask
  // limits it to the colour parts, so opacity is not pushed here.
  MaterialColor look = trunk->head_record().colour;
  material_color_set_rgb(&look, colour);
  for_each_body_item(*trunk, [&](XLeaves& item) { bridge->ApplyItemMaterial(&item, &look, kColourParts); });
  return 1;
}

int XView::ApplyTrunkTransparency(int trunk_number) {
  XTrunk* trunk = GetTrunk(trunk_number);
  if (trunk == nullptr || !bridge) return 1;
  const double translucency = trunk->GetEffectiveTransparency();
  if (translucency != 0) {
    MaterialColor look = trunk->head_record().colour;
    look.trans = translucency;
    for_each_body_item(*trunk, [&](XLeaves& item) { bridge->ApplyItemMaterial(&item, &look, kMaterialOpacity); });
    return 1;
  }
  for_each_body_item(*trunk, [&](XLeaves& item) {
    item.ApplyTransparencyToFaces();
    bridge->ApplyItemMaterial(&item, nullptr, kMaterialOpacity);
  });
  return 1;
}

// Walks the subtree from the trunk down, keeping a stack of the colours handed to children.
// inherited stands in for the parent's colour at the first trunk. The result is 0 only for a null
// trunk.
int XView::PropagateTrunkColors(XTrunk* trunk, int inherited) {
  if (trunk == nullptr) return 0;
  std::vector<int> passed;  // the colour each trunk the walk is below hands down
  const auto enter = [&](XTrunk* t) {
    int colour = passed.empty() ? inherited : passed.back();
    const int own = t->head() != nullptr ? t->head_record().colour.rgb : 0;
    // The root and refer trunks open a scope and may replace the colour handed down, but get no
    // override themselves. Other trunks pass the colour on unchanged, even when they have one of
    // their own.
    if (t == root || t->IsRefer() != 0) {
      ++colour_scope;
      if (own != 0) colour = own;
    } else {
      int override_colour = 0;
      // Inside a scope the handed-down colour wins: with 255 from above and 128 of its own, a
      // trunk gets 255. Outside, its own colour comes first and it gets 128. Negative colours
      // become 0, and a nonzero held_colour beats both.
      if (colour_scope > 0)
        override_colour = colour != 0 ? std::max(colour, 0) : 0;
      else
        override_colour = own >= 1 ? own : std::max(colour, 0);
      if (t->held_colour != 0) override_colour = t->held_colour;
      // Materials are touched only when the override changes. A trunk showing the highlight mark
      // keeps its old override too, so a later walk still sees the difference and can apply it.
      if (override_colour != t->colour_override && !ShowsHighlightMark(t)) {
        t->colour_override = override_colour;
        ApplyTrunkHighlight(t->number, t);
      }
    }
    passed.push_back(colour);
    return true;
  };
  // A scope closes after its trunk's children; the first trunk's stays open.
  const auto leave = [&](XTrunk* t) {
    passed.pop_back();
    if (t != trunk && (t == root || t->IsRefer() != 0)) --colour_scope;
  };
  walk_trunks(trunk, enter, leave);
  return 1;
}
