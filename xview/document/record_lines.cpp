// Reader steps for trunk, item and "dup" lines, and the grid copies a
// "dup" line makes.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "common/geometry/small_geometry.h"
#include "common/text/heap_string.h"
#include "scene/tree/system_keys.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/document/copy_price.h"
#include "xview/document/line_word.h"

namespace {

// Numbers from the file may lie far outside the int range: they saturate.
int RoundHalfUp(double value) { return double_to_int_saturated(std::floor(value + 0.5)); }

// A new trunk starts as the root's last child; moving it there again would
// scan every child of the root once per trunk read.
void PlaceUnder(XView& view, XTrunk* trunk, XTrunk* parent) {
  if (trunk->parent != (parent != nullptr ? parent : view.root)) trunk->SetParent(parent);
}

// The pending lines become the holder's leading lines, written back ahead
// of it; a not-real holder goes, and leaves them for the next one. In a
// template's file they end here too, with no holder.
template <class Holder>
void TakePendingLines(XView& view, Holder& holder, bool not_real) {
  if (not_real) return;
  if (!view.ReadingTemplateFile()) {
    for (const std::string& pending : view.pending_lines) holder.AddLeadingLine(pending.c_str());
    if constexpr (std::is_same_v<Holder, XTrunk>) holder.leading_lines_turn_real = view.pending_lines_turn_real;
  }
  view.ClearPendingLines();
}

// A block's ending lines are written after all its children: lines that
// ended a block of the parent before this trunk was read (a block the
// parent opened again, or one inside another of its own still open, in
// the text being read) were read ahead of it, and lead it. A reference's
// are its own file's last, and a text's last lines end it for good.
void TakeParentsEndingLines(XView& view, const XTrunk& trunk) {
  XTrunk* parent = trunk.parent;
  const bool in_block_of_this_text = view.block_stack.size() > view.block_floor && view.block_stack.back().trunk == parent;
  if (parent == nullptr || !in_block_of_this_text || trunk.not_real != 0 || parent->IsRefer() != 0 ||
      parent->ending_lines.empty())
    return;
  view.pending_lines_turn_real =
      turn_real_after(parent->ending_lines_turn_real, view.pending_lines, view.pending_lines_turn_real);
  parent->ending_lines_turn_real = false;
  view.pending_lines.insert(view.pending_lines.begin(), std::make_move_iterator(parent->ending_lines.begin()),
                            std::make_move_iterator(parent->ending_lines.end()));
  parent->ending_lines.clear();
}

// The keys a copy's file is found and read by, its path and mode among
// them, stand before the read; its rows after it.
void CopySystemKeys(XTrunk& copy, const XTrunk& from) {
  for (int key = 0; key < kSystemKeyCount; ++key) system_key_store(copy, key, system_key_value(from, key).c_str());
}

}  // namespace

const XTrunk* XView::BlockOfReferInRead(const XTrunk* parent) const {
  // A trunk the reference's own file places under it is that file's; one
  // placed there by the file holding the reference's line, in a block
  // after that line, stays in that file.
  const bool held = parent != nullptr && parent != root && parent->IsRefer() != 0 && file_in_read != nullptr &&
                    parent != file_in_read;
  return held ? parent : nullptr;
}

int XView::ReadTrunkLine(const char* line) {
  const int index = NewTrunk(nullptr, nullptr, nullptr, nullptr, "");
  XTrunk* trunk = GetTrunk(index);
  // Read straight into the head record, as an item line into its item's.
  COBJECTA& head = trunk->head_record();
  head.ParseLine(line);
  trunk->head()->ParseLimits(head.limit);
  trunk->EnsureName();
  trunk->lock_holder = lock_holder;
  trunk->id = RoundHalfUp(head.domebtm);
  trunk->display = double_to_int_saturated(1 - std::floor(head.dometop + 0.5));
  trunk->shown = trunk->display;
  trunk->sw = 0;
  XTrunk* parent = block_stack.empty() ? nullptr : block_stack.back().trunk;
  // Known before the trunk hangs there: hanging it marks the file that
  // holds its line.
  trunk->in_block_of = BlockOfReferInRead(parent);
  PlaceUnder(*this, trunk, parent);
  // Taken before the trunk's own file is read.
  TakeParentsEndingLines(*this, *trunk);
  TakePendingLines(*this, *trunk, trunk->not_real != 0);
  const int first_created = indices.first_created;
  ++trunk_lines_reading;
  LoadRefers(trunk, 0);
  --trunk_lines_reading;
  indices.first_created = first_created;
  // A trunk line read inside the file of another's places its subtree when
  // that one does: placed at each level of nesting, a chain of references
  // would cost its trunks times its depth.
  if (trunk_lines_reading == 0) trunk->UpdateWorldTransforms(1);
  return index;
}

XLeaves* XView::ReadItemRecord(const char* line, int tag) {
  if (GetTrunk(current_trunk) == nullptr) {
    current_trunk = NewTrunk(nullptr, nullptr, nullptr, nullptr, "");
    if (indices.first_created == -1) indices.first_created = current_trunk;
    XTrunk* fresh = GetTrunk(current_trunk);
    if (!block_stack.empty() && block_stack.back().trunk != nullptr) {
      fresh->in_block_of = BlockOfReferInRead(block_stack.back().trunk);
      PlaceUnder(*this, fresh, block_stack.back().trunk);
    }
    TakeParentsEndingLines(*this, *fresh);
    TakePendingLines(*this, *fresh, fresh->not_real != 0);
  }
  XTrunk* trunk = GetTrunk(current_trunk);
  // Read straight into the new item's record: no record to copy and free
  // for every line of a model.
  XLeaves* leaves = trunk->item(trunk->AddItem());
  leaves->line_number = tag;
  leaves->record().ParseLine(line);
  // An item a file puts on the trunk it is read into (before its first
  // trunk line) is that file's.
  if (trunk == file_in_read && trunk->IsRefer() != 0) leaves->from_file_of = trunk;
  TakePendingLines(*this, *leaves, trunk->not_real != 0 || pending_not_real);
  return leaves;
}

int XView::ReadItemLine(const char* line, int tag) {
  XLeaves* leaves = ReadItemRecord(line, tag);
  leaves->Build(&leaves->record());
  return leaves->index;
}

void XView::ReadDupLine(const char* line) {
  COBJECTA record(nullptr, this, GetTrunk(current_trunk));
  record.ParseLine(line);
  DuplicateTrunkGrid(current_trunk, record.position, record.rotation, record.base_position,
                     RoundHalfUp(record.div) == 1 ? 1 : 0);
}

int XView::DuplicateTrunkGrid(int index, const double* step, const double* turn, const double* counts,
                              int with_children) {
  XTrunk* source = GetTrunk(index);
  if (index <= 0 || source == nullptr) return 0;
  int n[3];
  for (int axis = 0; axis < 3; ++axis) {
    const double count = std::isfinite(counts[axis]) ? counts[axis] : 1.0;
    n[axis] = count >= 1.0 ? static_cast<int>(std::min(count, 1e6)) : 1;
  }
  // Counts come from the file: a grid beyond what the read may still make
  // or hold is refused rather than filling memory.
  const long long copies = static_cast<long long>(n[0]) * n[1] * n[2];
  if (copies > 1 && !SpendReadCopies(copies - 1, PriceCopy(source, with_children, ReadRoomLeft()))) return 0;
  XTrunk* parent = block_stack.empty() ? nullptr : block_stack.back().trunk;
  const int first_new = trunk_count;
  for (int i = 0; i < n[2]; ++i) {
    for (int j = 0; j < n[1]; ++j) {
      for (int k = 0; k < n[0]; ++k) {
        if (i == 0 && j == 0 && k == 0) continue;
        // What the copies take is weighed as they are made.
        if (!read_session.refused_at.empty()) return 0;
        XTrunk* copy = CopyTrunkUnder(source, parent, with_children, first_new);
        COBJECTA& head = copy->head_record();
        head.position[0] += step[0] * k;
        head.position[1] += step[1] * j;
        head.position[2] += step[2] * i;
        for (int axis = 0; axis < 3; ++axis) head.rotation[axis] += turn[axis] * (i + j + k);
        copy->UpdateWorldTransforms(1);
      }
    }
  }
  return 0;
}

XTrunk* XView::CopyTrunkUnder(XTrunk* source, XTrunk* parent, int with_children, int first_new) {
  XTrunk* top_copy = nullptr;
  std::vector<XTrunk*> copies;  // the copy of each trunk the walk is below
  const auto enter = [&](XTrunk* from) {
    // Copies placed inside the source's own subtree are not copied again.
    if (from != source && (from->number >= first_new || !read_session.refused_at.empty())) return false;
    // A copy of a reference is one: what its file puts under it comes from
    // reading that file, as for its line, and only the rest is copied.
    if (from != source && from->parent->IsRefer() != 0 && from->in_block_of != from->parent) return false;
    XTrunk* copy = GetTrunk(NewTrunk(nullptr, nullptr, nullptr, nullptr, from->head_record().name));
    XTrunk* under = copies.empty() ? parent : copies.back();
    copy->in_block_of = copies.empty() ? BlockOfReferInRead(parent) : (under->IsRefer() != 0 ? under : nullptr);
    if (under != nullptr) PlaceUnder(*this, copy, under);
    copy->lock_holder.clear();
    // Lines waiting ahead of a copy line read ("real" among them) lead the
    // copy, which a save writes in that line's place.
    if (top_copy == nullptr) {
      TakeParentsEndingLines(*this, *copy);
      TakePendingLines(*this, *copy, copy->not_real != 0);
    }
    const bool refer = from->IsRefer() != 0;
    if (refer) {
      CopySystemKeys(*copy, *from);
      const int first_created = indices.first_created;
      const int current = current_trunk;
      LoadRefers(copy, 0);
      indices.first_created = first_created;
      current_trunk = current;
    }
    // After the file's read: the file gives the copy its own rows as it
    // gave the source, and the source's rows, its line's among them, stand
    // over them as they stand over the source's.
    copy->CopyAttributesFrom(from);
    copy->CopyItemsFrom(from, 1, refer);
    loaded_item_count += from->item_count();
    copy->ReplaceLinePoseRows(from, !refer);
    if (top_copy == nullptr) top_copy = copy;
    if (!NoteReadMade(copy->item_count(), copy_bytes(*from)) || with_children != 1) return false;
    copies.push_back(copy);
    return true;
  };
  walk_trunks(source, enter, [&](XTrunk*) { copies.pop_back(); });
  return top_copy;
}

XView::CopyPrice XView::PriceCopy(const XTrunk* source, int with_children, const CopyPrice& cap) const {
  CopyPrice price{1 + source->item_count(), copy_bytes(*source)};
  if (with_children != 1) return price;
  std::vector<const XTrunk*> open{source};
  while (!open.empty() && price.made <= cap.made && price.bytes <= cap.bytes) {
    const XTrunk* trunk = open.back();
    open.pop_back();
    for (int i = 0; i < trunk->child_count(); ++i) {
      price.made += 1 + trunk->child(i)->item_count();
      price.bytes += copy_bytes(*trunk->child(i));
      open.push_back(trunk->child(i));
    }
  }
  return price;
}
