#include "scene/bridge/face_records.h"

#include <algorithm>

#include "common/geometry/polygon_measure.h"

void FaceRecordStore::ClearFaceRecords() {
  std::vector<FaceRecord>().swap(records_);
}

void FaceRecordStore::GrowFaceRecords() {
  if (count() + kRecordSlack < capacity()) return;
  const std::size_t room = records_.capacity();
  records_.reserve(room + std::max<std::size_t>(kRecordStep, room));
}

void FaceRecordStore::GrowFacePoints(FaceRecord* record) {
  const std::size_t n = record->points.size();
  if (n + kPointSlack < record->points.capacity()) return;
  const std::size_t room = record->points.capacity() + kPointStep;
  record->points.reserve(room);
  record->normals.reserve(room);
  record->texture_coords.reserve(2 * room);
}

int FaceRecordStore::AddFaceRecord(const ScenePoint* points, int count, const MaterialColor* colour,
                                   const ScenePoint* normals, const double* texture_coords, int mirror) {
  if (points == nullptr || count <= 0) return -1;
  ScenePoint flat_normal{0, 0, 0};
  if (normals == nullptr) poly_normal_area(points, count, &flat_normal, nullptr);
  GrowFaceRecords();
  FaceRecord record;
  for (int i = 0; i < count; ++i) {
    GrowFacePoints(&record);
    record.points.push_back(points[i]);
    record.normals.push_back(normals != nullptr ? normals[i] : flat_normal);
    record.texture_coords.push_back(texture_coords != nullptr ? texture_coords[2 * i] : 0.0);
    record.texture_coords.push_back(texture_coords != nullptr ? texture_coords[2 * i + 1] : 0.0);
  }
  if (texture_coords != nullptr) record.mirror = mirror;
  if (colour != nullptr) record.colour = *colour;
  records_.push_back(std::move(record));
  return static_cast<int>(records_.size()) - 1;
}
