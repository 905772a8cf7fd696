#pragma once
// The solid generator of each item kind. A generator fills the item's
// faces through the face adders and returns 1 on success.

class XLeaves;

using ItemGenerator = int (*)(XLeaves* item);

// The generator of an ObjectTypeCode; null for kinds that have none.
ItemGenerator generator_for_kind(int kind);

// Whether the generator pass of the item only adds faces, never reading
// back or changing one it added: its faces' frames can then be left unmade
// when the faces are to be left out. False for a kind without a generator.
bool generator_only_adds_faces(const XLeaves& item);
