#pragma once
// What the object popup menu was opened on: the picked trunk with its
// table index, item, face and the hit point. Over empty space it names the
// root (index 0) with item and face -1.

#include "common/geometry/small_geometry.h"

class XTrunk;

struct PopupPick {
  XTrunk* trunk = nullptr;
  int trunk_index = -1;
  int item_index = -1;
  int face_index = -1;
  ScenePoint hit{0, 0, 0};
};
