#pragma once
// An item's collected faces, then its stroke lists, as the vertices of its
// shape's sets, written from the records straight to the floats the shape
// keeps: the same floats a primitive filled from the records gives
// (CBusMDL::FillItemSets), without the vertices being copied through it.

#include "lib3d/gl/gl_vertex_source.h"
#include "scene/bridge/face_records.h"
#include "scene/text/stroke_list_store.h"

class FaceRecordVertices : public CO3duGLVertexSource {
 public:
  FaceRecordVertices(const FaceRecordStore& faces, const StrokeListStore& strokes)
      : faces_(faces), strokes_(strokes) {}

  void Gather(int set, CO3duGLVertexFloats& out) const override;

 private:
  const FaceRecordStore& faces_;
  const StrokeListStore& strokes_;
};
