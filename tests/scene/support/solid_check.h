#pragma once
// Measures of the faces an item handed to the bridge in one build: each
// face's records are fan-triangulated in item coordinates. For a closed
// solid built counter-clockwise from outside the vector area is zero and
// the divergence volume is the enclosed volume.
//
// Use it between the generator and the end of the build, while the bridge
// still holds the records:
//   host.bridge = &bridge; bridge.ClearFaceRecords(); item->MakeBox();
//   SolidMeasure m = measure_solid(*item, bridge.face_records());

#include <map>
#include <vector>

#include "common/geometry/scene_point.h"

class XLeaves;
class FaceRecordStore;

namespace scene_test {

struct SolidMeasure {
  ScenePoint vector_area{0, 0, 0};  // sum of area times unit normal
  double surface = 0;               // sum of the triangle areas
  double volume = 0;                // sum of p0 . (p1 x p2) / 6
  std::map<int, int> face_numbers;  // face number -> faces carrying it
  std::vector<int> face_order;      // face numbers in the order of the faces
  int face_count = 0;

  double vector_area_length() const;
  // |vector area| below tolerance times the surface.
  bool closed(double tolerance = 1e-6) const;
};

// The records of every face of the item (faces without records count by
// their number only).
SolidMeasure measure_solid(XLeaves& item, const FaceRecordStore& records);

// The same measures over a plain polygon (a fan from its first point).
void add_polygon(const ScenePoint* points, int count, SolidMeasure* measure);

}  // namespace scene_test
