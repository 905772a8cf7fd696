/*
 * Answers the structure tree's questions about trunks without touching a widget. Nodes, messages
 * and indices are resolved by walking the view's trunk table, and drops are judged by walking the
 * parent links. sort_children orders by node_label, so the children are sorted by the same text
 * that labels their nodes.
 */
#include "panels/tree/tree_nodes.h"

#include <array>
#include <utility>

#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace tree {

std::string label_key_at(const std::vector<std::string>& keys, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= keys.size()) return {};
  return keys[static_cast<std::size_t>(index)];
}

std::string node_label(XTrunk& trunk, bool is_root, const std::string& key) {
  if (is_root) return "TOP";
  std::array<char, 1024> buffer{};
  // Below -1: the trunk has no attribute of that name (the reader gives "-").
  if (trunk.GetAttribute(key.c_str(), buffer.data(), static_cast<int>(buffer.size())) < -1) return {};
  return buffer.data();
}

XTrunk* find_trunk_by_node(const XView& view, const void* node) {
  if (node == nullptr) return nullptr;
  for (int i = 0; i < view.trunk_count; ++i) {
    XTrunk* trunk = view.GetTrunk(i);
    if (trunk != nullptr && trunk->tree_handle == node) return trunk;
  }
  return nullptr;
}

int trunk_index(const XView& view, const XTrunk* trunk) {
  if (trunk == nullptr) return -1;
  for (int i = 0; i < view.trunk_count; ++i)
    if (view.GetTrunk(i) == trunk) return i;
  return -1;
}

// The value is compared with the table's pointers and never dereferenced. Only when none matches
// is it taken as an index: with five trunks, 3 gives the trunk at index 3 and 5 gives null. Index
// 0 cannot be sent, because 0 means no trunk.
XTrunk* trunk_of_message(const XView& view, std::uintptr_t value) {
  if (value == 0) return nullptr;
  for (int i = 0; i < view.trunk_count; ++i) {
    XTrunk* trunk = view.GetTrunk(i);
    if (reinterpret_cast<std::uintptr_t>(trunk) == value) return trunk;
  }
  return value < static_cast<std::uintptr_t>(view.trunk_count) ? view.GetTrunk(static_cast<int>(value)) : nullptr;
}

// Climbs from target through its parents, so the cost is the depth of the tree and not the size of
// the subtree. A null target gives false.
bool is_in_subtree(const XTrunk* trunk, const XTrunk* target) {
  for (const XTrunk* t = target; t != nullptr; t = t->parent)
    if (t == trunk) return true;
  return false;
}

bool drop_allowed(const XTrunk* dragged, const XTrunk* target) {
  // Hanging a trunk under itself or one of its descendants would close the parent links into a
  // ring, and the climb in is_in_subtree would not end.
  return dragged != nullptr && target != nullptr && !is_in_subtree(dragged, target);
}

void sort_children(XTrunk& trunk, const std::string& key) {
  const int count = trunk.child_count();
  if (count == 0) return;
  std::vector<std::pair<std::string, XTrunk*>> rows;
  rows.reserve(static_cast<std::size_t>(count));
  // Labels are read once, before sorting, so the comparisons do not go back to the trunks.
  for (int i = 0; i < count; ++i) rows.emplace_back(node_label(*trunk.child(i), false, key), trunk.child(i));
  // std::string compares as unsigned bytes, which is the order of the
  // Shift-JIS texts.
  for (std::size_t i = 0; i + 1 < rows.size(); ++i)
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      if (rows[i].first > rows[j].first) std::swap(rows[i], rows[j]);
  // All children are taken out before the first is put back, so the order of the AddChild calls
  // alone decides the result. The pointers in rows keep them reachable meanwhile.
  for (const auto& row : rows) trunk.RemoveChild(row.second);
  for (const auto& row : rows) XTrunk::AddChild(&trunk, row.second);
}

int toggled_with_unit(int value) { return value == 1 ? 0 : 1; }

}  // namespace tree
