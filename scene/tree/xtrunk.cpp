/*
 * Builds, copies, searches and deletes the items a trunk owns, and turns the trunk into its saved
 * text line. Item 0 is created in the constructor and carries the trunk's own values, so most
 * loops here start at 1 to leave it alone. Items refer to each other by name through elder_name,
 * while each item's index mirrors its place in the vector; adding and deleting keep both in step.
 */
#include "scene/tree/xtrunk.h"

#include <algorithm>
#include <atomic>

#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/lines/leading_lines.h"
#include "scene/lines/trunk_line_writer.h"
#include "scene/record/cobjecta.h"

namespace {

constexpr int kUniqueNameSize = 64;

void copy_vector(double* out, const ScenePoint* v) {
  out[0] = v != nullptr ? v->x : 0;
  out[1] = v != nullptr ? v->y : 0;
  out[2] = v != nullptr ? v->z : 0;
}

}  // namespace

XTrunk::XTrunk(scene::SceneHost* owner_view, const ScenePoint* position, const ScenePoint* rotation,
               const ScenePoint* base_position, const ScenePoint* base_rotation, const char* name, int table_number)
    : view(owner_view), number(table_number) {
  // The trunk has no items during this call, so head() is still null and head_record() must not be
  // used by the receiver.
  view->TrunkMade(this);
  if (number == 0) {
    view->StoreRootTrunk(this);
  } else if (XTrunk* root = view->RootTrunk()) {
    AddChild(root, this);
  }
  // Creates item 0, which head_record() dereferences without a check.
  AddItem();
  COBJECTA& head = head_record();
  copy_vector(head.position, position);
  copy_vector(head.rotation, rotation);
  copy_vector(head.base_position, base_position);
  copy_vector(head.base_rotation, base_rotation);
  head.draw_mode = 0;
  head.name.Set(name);
  view->MarkModified(this);
}

XTrunk::~XTrunk() {
  // Runs while the items still exist; they are destroyed just after, before the trunk's other
  // fields.
  view->TrunkGone(this);
  DeleteItems(0);
}

XLeaves* XTrunk::item(int index) const {
  if (index < 0 || index >= item_count()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

COBJECTA& XTrunk::head_record() const { return head()->record(); }

int XTrunk::AddItem() {
  // The new item marks the trunk modified itself.
  items_.push_back(std::make_unique<XLeaves>(this));
  const int index = item_count() - 1;
  items_.back()->index = index;
  return index;
}

// The source may be an item of this same trunk: growing the vector moves the owning pointers, not
// the items. With an index out of range the copy keeps the elder name it got from the source.
int XTrunk::AddItemCopy(int index, const XLeaves* source) {
  XLeaves* copy = item(AddItem());
  copy->Build(&source->record());
  copy->EnsureUniqueName();
  if (XLeaves* anchor = item(index)) {
    // The link is stored as a name, so the anchor must have one before it is copied.
    anchor->EnsureUniqueName();
    copy->record().elder_name = str_set(copy->record().elder_name, anchor->record().name);
  }
  UpdateWorldTransforms(1);
  return 0;
}

// The head item is not replaced: it takes only the fix and limit values, plus draw mode and
// placement when with_placement is exactly 1.
int XTrunk::CopyItemsFrom(const XTrunk* source, int with_placement, bool after_own_file) {
  if (!after_own_file) DeleteItems(1);
  for (int i = 1; i < source->item_count(); ++i) {
    if (after_own_file && source->item(i)->from_file_of == source) continue;
    item(AddItem())->Build(&source->item(i)->record());
  }
  COBJECTA& head = head_record();
  const COBJECTA& from = source->head_record();
  head.fix_mode = from.fix_mode;
  std::copy(std::begin(from.fix_flags), std::end(from.fix_flags), std::begin(head.fix_flags));
  head.limit = str_set(head.limit, from.limit);
  // The local variable head hides the method, hence this->.
  this->head()->ParseLimits(head.limit);
  if (with_placement == 1) {
    head.draw_mode = from.draw_mode;
    std::copy(from.position, from.position + 3, head.position);
    std::copy(from.rotation, from.rotation + 3, head.rotation);
    std::copy(from.base_position, from.base_position + 3, head.base_position);
    std::copy(from.base_rotation, from.base_rotation + 3, head.base_rotation);
  }
  return 0;
}

void XTrunk::DeleteItems(int n) {
  if (n == 0) {
    // The swap also releases the vector's capacity, and items_ is already empty while the items
    // are destroyed.
    std::vector<std::unique_ptr<XLeaves>>().swap(items_);
  } else if (n > 0) {
    if (n < item_count()) items_.erase(items_.begin() + n, items_.end());
  } else {
    DeleteOneItem(-n);
  }
}

// Items hung on the deleted one move to its elder: with B on A and C on B, deleting B leaves C on
// A. The head item is refused.
void XTrunk::DeleteOneItem(int index) {
  if (index <= 0 || index >= item_count()) return;
  const COBJECTA& gone = item(index)->record();
  // Without this test, an unnamed item could match items that have no elder.
  if (gone.name != nullptr && gone.name[0] != '\0') {
    for (int i = 1; i < item_count(); ++i) {
      COBJECTA& other = item(i)->record();
      if (i != index && str_compare_nocase(other.elder_name, gone.name) == 0)
        other.elder_name = str_set(other.elder_name, gone.elder_name);
    }
  }
  // Ends the life of the record gone refers to, so the relinking comes first. Deleting item 2 of 0
  // to 4 turns 3 and 4 into 2 and 3.
  items_.erase(items_.begin() + index);
  for (int i = index; i < item_count(); ++i) item(i)->index = i;
}

// 0 means not found but also a match on the head item; starting from 1 removes the ambiguity. A
// negative start counts as 0.
int XTrunk::FindItemByName(const char* name, int start) const {
  if (name == nullptr) return 0;
  // An item read without a name holds null: it answers to "" as it would
  // once saved and read again.
  for (int i = std::max(start, 0); i < item_count(); ++i) {
    const char* own = item(i)->record().name;
    if (str_compare_nocase(own != nullptr ? own : "", name) == 0) return i;
  }
  return 0;
}

// One shared bit is enough: flags 8 tested with 12 give 1.
int XTrunk::ItemHasFunctionFlag(int index, int bits) const {
  const XLeaves* it = item(index);
  return it != nullptr && (it->record().camera_flags & bits) != 0 ? 1 : 0;
}

void XTrunk::StopParamAnimations() {
  for (const auto& it : items_) it->StopParamAnimations();
}

void XTrunk::ClearItemMarks() {
  // A mark no item holds yet clears them all at once (clearing item by
  // item, once for every item placed, made placing a trunk quadratic). It
  // is new to every trunk, so an item moved from another holds none.
  static std::atomic<std::int64_t> last_mark{0};
  item_mark_ = ++last_mark;
}

void XTrunk::InvalidateItemMatrices() {
  for (int i = 1; i < item_count(); ++i) item(i)->local_valid = 0;
}

void XTrunk::EnsureName() {
  COBJECTA& head = head_record();
  if (head.name != nullptr && head.name[0] != '\0') return;
  char buffer[kUniqueNameSize] = "";
  head.name.Set(view->MakeUniqueName(buffer, sizeof buffer));
}

// Returns the count after adding, so the first line gives 1, not index 0.
int XTrunk::AddLeadingLine(const char* text) {
  leading_lines.emplace_back(text != nullptr ? text : "");
  return static_cast<int>(leading_lines.size());
}

int XTrunk::IsRefer() const {
  const char* refer = head_record().frefer;
  return refer != nullptr && refer[0] != '\0' ? 1 : 0;
}

char* XTrunk::FormatLine(char* target, const char* separator) const {
  std::string text;
  AppendLine(text, separator);
  // The result of str_set takes the place of target, so callers go on with the returned pointer.
  return str_set(target, text.c_str());
}

void XTrunk::AppendLine(std::string& out, const char* separator, std::string_view between) const {
  if (between.empty()) {
    append_trunk_line(out, head_record(), leading_lines, separator, id, display == 0);
    return;
  }
  append_leading_lines(out, leading_lines);
  out.append(between);
  // The leading lines are already out, so an empty list is passed to keep them from being written
  // twice.
  append_trunk_line(out, head_record(), {}, separator, id, display == 0);
}
