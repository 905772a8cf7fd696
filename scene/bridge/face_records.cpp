/*
 * Collects faces as records of points, normals, texture coordinates and colour, and hands back the
 * index of each, or -1 when there are no points. Given normals are copied; without them one normal
 * is worked out from the polygon and used for all its points. Both ways go through Append, which
 * fills the record at count_ but does not count it. The caller sets the normals and then raises
 * count_, so an index is given out only for a complete record.
 */
#include "scene/bridge/face_records.h"

#include <algorithm>

#include "common/geometry/polygon_measure.h"

int FaceRecordStore::AddFaceRecord(const ScenePoint* points, int count, const MaterialColor* colour,
                                   const ScenePoint* normals, const double* texture_coords, int mirror) {
  if (points == nullptr || count <= 0) return -1;
  if (normals == nullptr) {
    ScenePoint flat_normal{0, 0, 0};
    poly_normal_area(points, count, &flat_normal, nullptr);
    return AddFlatFaceRecord(points, count, colour, flat_normal, texture_coords, mirror);
  }
  FaceRecord& record = Append(points, count, colour, texture_coords, mirror);
  record.normals.resize(static_cast<std::size_t>(count));
  std::copy_n(normals, count, record.normals.begin());
  return static_cast<int>(count_++);
}

int FaceRecordStore::AddFlatFaceRecord(const ScenePoint* points, int count, const MaterialColor* colour,
                                       const ScenePoint& normal, const double* texture_coords, int mirror) {
  if (points == nullptr || count <= 0) return -1;
  FaceRecord& record = Append(points, count, colour, texture_coords, mirror);
  record.normals.resize(static_cast<std::size_t>(count));
  std::fill(record.normals.begin(), record.normals.end(), normal);
  return static_cast<int>(count_++);
}

FaceRecord& FaceRecordStore::Append(const ScenePoint* points, int count, const MaterialColor* colour,
                                    const double* texture_coords, int mirror) {
  // A record left past count_ is used again, so each field has to be overwritten here or by the
  // caller, or old data would show through.
  if (count_ == records_.size()) records_.emplace_back();
  FaceRecord& record = records_[count_];
  const auto n = static_cast<std::size_t>(count);
  record.points.resize(n);
  std::copy_n(points, n, record.points.begin());
  record.texture_coords.resize(2 * n);
  if (texture_coords != nullptr) {
    std::copy_n(texture_coords, 2 * n, record.texture_coords.begin());
  } else {
    std::fill(record.texture_coords.begin(), record.texture_coords.end(), 0.0);
  }
  // Mirroring is kept only together with given coordinates; the zero filled ones get 0.
  record.mirror = texture_coords != nullptr ? mirror : 0;
  record.colour = colour != nullptr ? *colour : MaterialColor{};
  return record;
}
