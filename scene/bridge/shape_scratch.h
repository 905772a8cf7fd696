#pragma once
// The primitive every item's shape is built in. The model copies what it
// is handed, so one primitive serves all builds: its sets keep their room
// from item to item. An item's build gives the sets their looks alone, the
// vertices going to the model straight from the face records
// (face_record_vertices.h).

#include "lib3d/core/o3du_primitive.h"

class ShapeScratch {
 public:
  // The primitive with exactly `sets` sets, each as a new set is (type,
  // material, texture, line width, no indices) but for its vertex list,
  // which holds what an earlier filler left: whoever fills a set's
  // vertices sizes the list and writes every vertex.
  CO3duPrimitive& Begin(int sets);

 private:
  CO3duPrimitive primitive_;
};
