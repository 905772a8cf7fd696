// Hiding trunks by pick, by layer and by attribute value, and turning the
// visibility of the whole model over.
#include <string>

#include "common/text/heap_string.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

// Hides trunks by what lies under a window point: the picked trunk alone, its subtree, every trunk
// on its layer, or every trunk sharing one of its attribute values. The entry points that take a
// point pick first, act only on a trunk index above 0 and then redraw. The two tree walks they
// hand over to do not redraw, so a direct caller has to. Turning the model over needs no pick.
constexpr int kToolHideLayer = 0x5761;
constexpr int kToolHideTree = 0x5762;
constexpr int kToolHideTrunk = 0x5763;
constexpr int kAttributeBufferSize = 4096;

bool same_text(const char* a, const char* b) { return str_compare_nocase(a, b) == 0; }
bool is_empty(const char* text) { return text == nullptr || *text == '\0'; }

// Hides the picked trunk, with its subtree when asked; 1 when one was picked.
int hide_picked_trunk(XView& view, std::int64_t point, int with_subtree) {
  int k = 0;
  view.PickAt(point, &k, nullptr, nullptr, 1, 0, nullptr);
  if (k > 0) view.GetTrunk(k)->SetVisible(0, with_subtree);
  view.Redraw(0);
  return k > 0 ? 1 : 0;
}

}  // namespace

int XView::HideTrunkTreeAt(std::int64_t point) {
  current_tool = kToolHideTree;
  return hide_picked_trunk(*this, point, 1);
}

int XView::HideTrunkAt(std::int64_t point) {
  current_tool = kToolHideTrunk;
  return hide_picked_trunk(*this, point, 0);
}

int XView::HideLayerAt(std::int64_t point) {
  current_tool = kToolHideLayer;
  int k = 0;
  PickAt(point, &k, nullptr, nullptr, 1, 0, nullptr);
  if (k > 0) {
    const char* layer = GetTrunk(k)->head_record().layer;
    // A null layer becomes "", which makes the walk hide the trunks that have no layer. The copy
    // also keeps the name independent of the picked trunk's record during the walk.
    HideLayer(root, std::string(layer != nullptr ? layer : "").c_str());
  }
  Redraw(0);
  return k > 0 ? 1 : 0;
}

void XView::HideLayer(XTrunk* trunk, const char* layer) {
  walk_trunks(trunk, [layer](XTrunk* t) {
    const char* own = t->head_record().layer;
    // An empty layer matches only trunks without one; otherwise case is ignored, so "wall" also
    // hides "WALL". The subtree flag is 0 because the walk judges each trunk by its own layer.
    if (is_empty(layer) ? is_empty(own) : (!is_empty(own) && same_text(own, layer))) t->SetVisible(0, 0);
    return true;
  });
}

int XView::HideByAttributeOfPicked(std::int64_t point, const char* key) {
  int k = 0;
  PickAt(point, &k, nullptr, nullptr, 1, 0, nullptr);
  if (k <= 0 || key == nullptr) return 0;
  std::string value(kAttributeBufferSize, '\0');
  // The size passed is one byte short of the buffer, which leaves the last zero as terminator.
  GetTrunk(k)->GetAttribute(key, value.data(), kAttributeBufferSize - 1);
  HideByAttributeValue(root, key, value.c_str());
  Redraw(0);
  return 1;
}

void XView::HideByAttributeValue(XTrunk* trunk, const char* key, const char* value) {
  walk_trunks(trunk, [key, value](XTrunk* t) {
    const char* own = t->GetAttributeText(key);
    if (is_empty(value) ? is_empty(own) : (!is_empty(own) && same_text(own, value))) t->SetVisible(0, 0);
    return true;
  });
}

void XView::InvertVisibility() {
  for (int i = 1; i < trunk_count; ++i) {
    XTrunk* trunk = GetTrunk(i);
    if (trunk == nullptr) continue;
    trunk->display = trunk->display != 0 ? 0 : 1;
    // Any nonzero display counts as on, so 2 turns to 0 and then to 1. The items follow from 1 up,
    // as 0 is the head item.
    trunk->shown = trunk->display;
    for (int k = 1; k < trunk->item_count(); ++k) trunk->ApplyItemVisibility(trunk->display, k);
  }
  Redraw(0);
}
