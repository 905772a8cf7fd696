// Trunks as model text on the clipboard, and copies of a subtree under
// another trunk.
#include <string>

#include "common/draw/desktop.h"
#include "platform/input_state.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {
constexpr std::size_t kCopyRoom = 1000000;
}  // namespace

void XView::CopyTrunkToClipboard(XTrunk* trunk, int with_children, int into_refers) {
  if (trunk == nullptr) return;
  copied_item = nullptr;
  relative_path_mode = 0;
  COBJECTA& head = trunk->head_record();
  double position[3], rotation[3];
  for (int axis = 0; axis < 3; ++axis) {
    position[axis] = head.position[axis];
    rotation[axis] = head.rotation[axis];
  }
  // Without Shift the text places the trunk at the origin.
  if (!platform::key_down(platform::kVkShift)) {
    for (int axis = 0; axis < 3; ++axis) head.position[axis] = head.rotation[axis] = 0;
  }
  std::string text;
  text.reserve(kCopyRoom);
  WriteTrunkTreeText(trunk, &text, with_children, into_refers);
  if (!text.empty()) clipboard_put_text(text.c_str(), 0);
  for (int axis = 0; axis < 3; ++axis) {
    head.position[axis] = position[axis];
    head.rotation[axis] = rotation[axis];
  }
  relative_path_mode = 1;
}

void XView::CopyTrunkByIndex(int index) {
  if (index >= 0 && index < trunk_count) CopyTrunkToClipboard(GetTrunk(index), 0, 0);
}

void XView::CopyTrunkTreeByIndex(int index) {
  if (index >= 0 && index < trunk_count) CopyTrunkToClipboard(GetTrunk(index), 1, 0);
}

void XView::CopyChildTrunks(XTrunk* source, XTrunk* destination) {
  if (source == nullptr || destination == nullptr) return;
  // Trunks made by this copy are never copied again, so a destination
  // inside the source's own subtree copies what was there before.
  const int first_new = trunk_count;
  const int children = source->child_count();
  for (int i = 0; i < children && i < source->child_count(); ++i)
    if (source->child(i)->number < first_new) CopyTrunkUnder(source->child(i), destination, 1, first_new);
}
