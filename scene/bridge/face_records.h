#pragma once
// The faces collected while one item is built: each face adder hands its
// polygon over as one record (or one per convex piece), and the bridge
// turns all of them into the item's single primitive afterwards. The store
// is scratch space of one build, emptied before and after; the records and
// their arrays keep their room for the next build, so a model of many items
// does not allocate them again item by item.

#include <cstdint>
#include <span>
#include <vector>

#include "common/geometry/scene_point.h"
#include "common/text/colour.h"

struct FaceRecord {
  MaterialColor colour;  // copied whole, texture id and paste kind included
  std::int32_t mirror = 0;  // written only when texture coordinates are given
  std::vector<ScenePoint> points;   // item coordinates, fan order
  std::vector<ScenePoint> normals;  // one per point
  std::vector<double> texture_coords;  // u, v per point; zeros when none were given

  int point_count() const { return static_cast<int>(points.size()); }
};

class FaceRecordStore {
 public:
  // Empties the store; the records stay allocated for reuse.
  void ClearFaceRecords() { count_ = 0; }

  // Appends one face; returns its index. Without normals the polygon
  // normal is used for every point; without a colour block the record's is
  // zero. Nothing is added (-1) for no points.
  int AddFaceRecord(const ScenePoint* points, int count, const MaterialColor* colour, const ScenePoint* normals,
                    const double* texture_coords, int mirror);
  // AddFaceRecord without normals, for a caller that has the polygon normal
  // already (poly_normal_area of the same points).
  int AddFlatFaceRecord(const ScenePoint* points, int count, const MaterialColor* colour, const ScenePoint& normal,
                        const double* texture_coords, int mirror);

  int count() const { return static_cast<int>(count_); }
  // Records kept for reuse, the present ones included.
  int capacity() const { return static_cast<int>(records_.size()); }
  const FaceRecord& operator[](int index) const { return records_[static_cast<std::size_t>(index)]; }
  // A generator that moves faces it has just added (a bent tube's end dome).
  FaceRecord& operator[](int index) { return records_[static_cast<std::size_t>(index)]; }
  std::span<const FaceRecord> records() const { return {records_.data(), count_}; }

 private:
  // The next record with all but its normals; counted by the caller.
  FaceRecord& Append(const ScenePoint* points, int count, const MaterialColor* colour, const double* texture_coords,
                     int mirror);

  std::vector<FaceRecord> records_;
  std::size_t count_ = 0;
};
