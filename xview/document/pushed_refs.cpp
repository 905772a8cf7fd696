// Named templates inside a model: "pushref" registers the current trunk
// under a name, "popref" places a copy of it.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/geometry/small_geometry.h"
#include "common/text/heap_string.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

// Whether the file holding the trunk's line has put children under it.
bool HasChildrenOfItsFile(const XTrunk& trunk) {
  if (trunk.IsRefer() == 0) return trunk.child_count() > 0;
  return std::any_of(trunk.children().begin(), trunk.children().end(),
                     [&](const XTrunk* child) { return child->in_block_of == &trunk; });
}

}  // namespace

PushedName::Place XView::PlaceOfPush(const XTrunk& trunk) const {
  // Ahead of its first trunk, a file's lines apply to the reference it is
  // read into; within the file, to the trunk before its block or after it.
  if (&trunk == file_in_read) return PushedName::Place::kOwnFile;
  return HasChildrenOfItsFile(trunk) ? PushedName::Place::kAfterBlock : PushedName::Place::kWithLine;
}

int XView::PushRef(const char* line, int name_start, int name_length, int trunk_index, int number) {
  if (line == nullptr || name_start < 0 || name_length <= 0) return -1;
  const std::string name(line + name_start, static_cast<std::size_t>(name_length));
  auto same = std::find_if(pushed_references.begin(), pushed_references.end(), [&](const PushedRef& ref) {
    return str_compare_nocase(ref.name.c_str(), name.c_str()) == 0;
  });
  if (same == pushed_references.end()) same = pushed_references.insert(pushed_references.end(), PushedRef{name});
  same->trunk = trunk_index;
  same->number = number;
  return static_cast<int>(same - pushed_references.begin());
}

int XView::PopRef(const char* line) {
  COBJECTA record(nullptr, this, GetTrunk(current_trunk));
  record.ParseLine(line);
  if (record.paste_count < 1 || record.paste_items[0].text == nullptr) return -1;
  const char* name = record.paste_items[0].text;
  const auto found = std::find_if(pushed_references.begin(), pushed_references.end(), [&](const PushedRef& ref) {
    return str_compare_nocase(ref.name.c_str(), name) == 0;
  });
  if (found == pushed_references.end()) return -1;
  const int copy = InstantiatePushedRef(found->trunk, record.position, record.rotation,
                                        double_to_int_saturated(std::floor(record.div + 0.5)));
  if (copy >= 0) current_trunk = copy;
  return copy;
}

int XView::InstantiatePushedRef(int index, const double* position, const double* rotation, int with_children) {
  XTrunk* source = GetTrunk(index);
  if (index < 1 || source == nullptr) return -1;
  if (!SpendReadCopies(1, PriceCopy(source, with_children == 1 ? 1 : 0, ReadRoomLeft()))) return -1;
  XTrunk* parent = block_stack.empty() ? nullptr : block_stack.back().trunk;
  XTrunk* copy = CopyTrunkUnder(source, parent, with_children == 1 ? 1 : 0, trunk_count);
  COBJECTA& head = copy->head_record();
  std::copy(position, position + 3, head.position);
  std::copy(rotation, rotation + 3, head.rotation);
  copy->UpdateWorldTransforms(1);
  return copy->number;
}
