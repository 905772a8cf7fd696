#include "scene/bridge/face_records.h"

#include "common/geometry/polygon_measure.h"

int FaceRecordStore::AddFaceRecord(const ScenePoint* points, int count, const MaterialColor* colour,
                                   const ScenePoint* normals, const double* texture_coords, int mirror) {
  if (points == nullptr || count <= 0) return -1;
  ScenePoint flat_normal{0, 0, 0};
  if (normals == nullptr) poly_normal_area(points, count, &flat_normal, nullptr);
  if (count_ == records_.size()) records_.emplace_back();
  FaceRecord& record = records_[count_];
  const auto n = static_cast<std::size_t>(count);
  record.points.assign(points, points + n);
  if (normals != nullptr) {
    record.normals.assign(normals, normals + n);
  } else {
    record.normals.assign(n, flat_normal);
  }
  if (texture_coords != nullptr) {
    record.texture_coords.assign(texture_coords, texture_coords + 2 * n);
  } else {
    record.texture_coords.assign(2 * n, 0.0);
  }
  record.mirror = texture_coords != nullptr ? mirror : 0;
  record.colour = colour != nullptr ? *colour : MaterialColor{};
  return static_cast<int>(count_++);
}
