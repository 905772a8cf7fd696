#pragma once
// Whether an item holds finite numbers only: its record's numbers, its
// world placement and box, and the points, normals and frames of its
// faces. Numbers read from outside are finite, but what is worked out from
// them (a normal of points 1e308 apart, a placement 1e308 beyond its
// parent's) may overflow; such an item is refused where it is made.

class XLeaves;
class XTrunk;

bool item_is_finite(XLeaves& item);
// Whether the world placement of every item of the trunk and of its
// descendants is finite (what moving the trunk changes).
bool placements_below_are_finite(XTrunk& trunk);
