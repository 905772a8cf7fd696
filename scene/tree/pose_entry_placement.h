#pragma once
// Placements moved between pose entries, points and object records.

#include "common/geometry/small_geometry.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/pose_row.h"

inline void pose_entry_place(PoseEntry& e, const ScenePoint& position, const ScenePoint& rotation) {
  e.position[0] = position.x;
  e.position[1] = position.y;
  e.position[2] = position.z;
  e.rotation[0] = rotation.x;
  e.rotation[1] = rotation.y;
  e.rotation[2] = rotation.z;
}

inline ScenePoint pose_point(const double (&v)[3]) { return {v[0], v[1], v[2]}; }

// An entry holding the record's position and rotation.
inline PoseEntry pose_entry_of(const char* name, const COBJECTA& r, int skip) {
  PoseEntry e;
  e.skip = skip;
  e.name = name != nullptr ? name : "";
  pose_entry_place(e, pose_point(r.position), pose_point(r.rotation));
  return e;
}
