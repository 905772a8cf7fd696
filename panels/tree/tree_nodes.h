#pragma once
// What the structure tree knows of trunks without any widget: node labels,
// the key that labels them, which trunk a node stands for and where a
// dragged trunk may be dropped.

#include <cstdint>
#include <string>
#include <vector>

class XTrunk;
class XView;

namespace tree {

// The key at the index of the key list; empty when the index lies outside
// the list, so that every label is empty rather than read past the list.
std::string label_key_at(const std::vector<std::string>& keys, int index);

// "TOP" for the root; otherwise the trunk's value of the key, empty when the
// trunk does not carry that attribute.
std::string node_label(XTrunk& trunk, bool is_root, const std::string& key);

// The first trunk of the view's table whose node handle is the given one.
XTrunk* find_trunk_by_node(const XView& view, const void* node);
int trunk_index(const XView& view, const XTrunk* trunk);
// The trunk a refresh message names: a trunk of the table, or (as some
// senders pass it) a table index above 0; null for anything else, so a
// stale or foreign value is never used as a trunk.
XTrunk* trunk_of_message(const XView& view, std::uintptr_t value);

// True when target is the trunk itself or lies in its subtree.
bool is_in_subtree(const XTrunk* trunk, const XTrunk* target);
// A drop moves the dragged trunk only onto another trunk outside its own
// subtree.
bool drop_allowed(const XTrunk* dragged, const XTrunk* target);

// Children ordered by their labels in plain byte order (the exchange order
// of the window: equal labels may change places).
void sort_children(XTrunk& trunk, const std::string& key);

// The with-unit switch of the attribute copy: 1 becomes 0, anything else 1.
int toggled_with_unit(int value);

}  // namespace tree
