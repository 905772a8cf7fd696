#pragma once
// The "#ID" commands of the tree's popup: clearing a subtree's ids and
// numbering its trunks above every id the model already uses.

class XTrunk;
class XView;

namespace tree {

// Every id of the subtree becomes 0.
void clear_ids(XView& view, XTrunk& top);
// Trunks of the subtree without an id get new ones above the highest id,
// the top first and then its children in order, depth first.
void fill_missing_ids(XView& view, XTrunk& top);
// Both in turn: the subtree numbered afresh above the ids outside it.
void renumber_ids(XView& view, XTrunk& top);

}  // namespace tree
