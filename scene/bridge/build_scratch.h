#pragma once
// What one item's build works in: the faces and line work its generator
// collects and the primitive they become. Each thread has its own, so that
// items may be built on several threads at once; the room is kept from
// item to item.

#include "scene/bridge/face_records.h"
#include "scene/bridge/shape_scratch.h"
#include "scene/text/stroke_list_store.h"

struct BuildScratch {
  FaceRecordStore face_records;
  StrokeListStore stroke_lists;
  ShapeScratch shape;
};

// The calling thread's.
BuildScratch& build_scratch();
