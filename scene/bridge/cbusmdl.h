#pragma once
// The bridge between the scene model and the 3D library: one per view.
// While an item is built its faces are collected here and then become the
// item's one primitive. This file holds the face-record side; the model
// container side is added beside it.

#include "scene/bridge/face_records.h"

class CBusMDL {
 public:
  virtual ~CBusMDL() = default;

  void ClearFaceRecords() { face_records.ClearFaceRecords(); }
  int AddFaceRecord(const ScenePoint* points, int count, const MaterialColor* colour, const ScenePoint* normals,
                    const double* texture_coords, int mirror) {
    return face_records.AddFaceRecord(points, count, colour, normals, texture_coords, mirror);
  }

  FaceRecordStore face_records;
};
