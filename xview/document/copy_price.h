#pragma once
// What a trunk's copy holds besides its count: the bytes of its texts,
// attribute and pose rows and item shapes, priced before a copy is made.

class XTrunk;

// The trunk's own head, rows and items, without its children: a lower
// bound of what a copy of it takes (the allocator and the drawing add to
// it), within a small factor for fat items.
long long copy_bytes(const XTrunk& trunk);
