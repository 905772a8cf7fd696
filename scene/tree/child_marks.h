#pragma once
// Which trunk a change of a parent's children marks modified.

#include "scene/tree/xtrunk.h"

// A child hung on the parent or taken off it marks the parent; but a
// reference's own mark stands for its own file, and the child's line may
// stand in the file holding the reference's line: the child is marked, so
// that the file holding its line is.
inline XTrunk* marked_for_child(XTrunk& parent, XTrunk& child) { return parent.IsRefer() != 0 ? &child : &parent; }
