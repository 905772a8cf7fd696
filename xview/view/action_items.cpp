// The action-items display: items that carry actions stand out solid while
// every other item fades to a wire outline.
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr int kSolidDrawMode = 1;
constexpr int kWireDrawMode = 2;
constexpr double kFadedTranslucency = 0.9;

// A null action and an empty one both count as none.
bool carries_action(const XLeaves& item) {
  const char* action = item.record().action;
  return action != nullptr && action[0] != '\0';
}

}  // namespace

// Mode 0 puts the normal look back from the records; another mode shows the action look. Both
// loops start at 1, passing over the root trunk and each trunk's head item. Returns 0 only without
// a bridge.
int XView::ShowActionItems(int mode) {
  if (!bridge) return 0;
  for (int k = 1; k < trunk_count; ++k) {
    XTrunk* trunk = GetTrunk(k);
    if (trunk == nullptr) continue;
    if (mode == 0 && trunk->head() != nullptr) trunk->head_record().draw_mode = 0;
    for (int i = 1; i < trunk->item_count(); ++i) {
      XLeaves* item = trunk->item(i);
      if (item == nullptr) continue;
      const COBJECTA& record = item->record();
      if (mode == 0) {
        bridge->SetDrawMode(item->primitive, record.draw_mode, record.line_width);
        bridge->ApplyItemMaterial(item, nullptr, kMaterialAll);
        continue;
      }
      const bool active = carries_action(*item);
      // A copy: the record keeps its own colour, and its draw_mode is not written either, so mode
      // 0 still has the values to go back to.
      MaterialColor look = record.colour;
      look.trans = active ? 0.0 : kFadedTranslucency;
      bridge->SetDrawMode(item->primitive, active ? kSolidDrawMode : kWireDrawMode, record.line_width);
      bridge->ApplyItemMaterial(item, &look, kMaterialAll);
    }
  }
  return 1;
}
