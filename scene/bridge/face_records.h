#pragma once
// The faces collected while one item is built: each face adder hands its
// polygon over as one record (or one per convex piece), and the bridge
// turns all of them into the item's single primitive afterwards. The store
// is scratch space of one build: cleared before and after.

#include <cstdint>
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
  // Records grow once count + 20 reaches the room: by at least 100, and by
  // the room itself beyond that, so a build of n faces moves O(n) records
  // (a fixed step made large revolutions quadratic). A record's point
  // arrays grow by 20 once its count + 4 reaches theirs.
  static constexpr int kRecordStep = 100;
  static constexpr int kRecordSlack = 20;
  static constexpr int kPointStep = 20;
  static constexpr int kPointSlack = 4;

  // Frees every record and the record array.
  void ClearFaceRecords();

  // Appends one face; returns its index. Without normals the polygon
  // normal is used for every point; without a colour block the record's is
  // zero. Nothing is added (-1) for no points.
  int AddFaceRecord(const ScenePoint* points, int count, const MaterialColor* colour, const ScenePoint* normals,
                    const double* texture_coords, int mirror);

  int count() const { return static_cast<int>(records_.size()); }
  int capacity() const { return static_cast<int>(records_.capacity()); }
  const FaceRecord& operator[](int index) const { return records_[static_cast<std::size_t>(index)]; }
  // A generator that moves faces it has just added (a bent tube's end dome).
  FaceRecord& operator[](int index) { return records_[static_cast<std::size_t>(index)]; }
  const std::vector<FaceRecord>& records() const { return records_; }

 private:
  void GrowFaceRecords();
  static void GrowFacePoints(FaceRecord* record);

  std::vector<FaceRecord> records_;
};
