#pragma once
// Hanging a trunk under another without moving it in space.

class XTrunk;

namespace tree {

// The trunk goes under the new parent's head item; its head placement is
// recomputed in the new parent's frame so that it and its subtree stay
// where they are in the world. Angles and coordinates are rounded to ten
// decimals, as the model text keeps them.
void move_trunk_keeping_place(XTrunk& trunk, XTrunk& new_parent);

}  // namespace tree
