#pragma once
// The solid generator of each item kind. A generator fills the item's
// faces through the face adders and returns 1 on success.

class XLeaves;

using ItemGenerator = int (*)(XLeaves* item);

// The generator of an ObjectTypeCode; null for kinds that have none.
ItemGenerator generator_for_kind(int kind);
