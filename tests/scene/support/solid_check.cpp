/*
 * Adds up area, vector area and signed volume over an item's faces by cutting each record's
 * polygon into triangles. Oppositely facing parts cancel in the vector area, which is how closed
 * recognises a shell without gaps.
 */
#include "tests/scene/support/solid_check.h"

#include <cmath>

#include "scene/bridge/face_records.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"

namespace scene_test {

namespace {

ScenePoint cross(const ScenePoint& a, const ScenePoint& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

ScenePoint minus(const ScenePoint& a, const ScenePoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

double length(const ScenePoint& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

double SolidMeasure::vector_area_length() const { return length(vector_area); }

// The comparison is strict, so a measure with no surface doesn't count as closed.
bool SolidMeasure::closed(double tolerance) const { return vector_area_length() < tolerance * surface; }

// Adds to the measure without resetting it. Four points give the triangles 0-1-2 and 0-2-3; fewer
// than three points add nothing.
void add_polygon(const ScenePoint* points, int count, SolidMeasure* measure) {
  for (int k = 1; k + 1 < count; ++k) {
    const ScenePoint& p0 = points[0];
    const ScenePoint& p1 = points[k];
    const ScenePoint& p2 = points[k + 1];
    const ScenePoint doubled = cross(minus(p1, p0), minus(p2, p0));
    measure->vector_area.x += doubled.x / 2;
    measure->vector_area.y += doubled.y / 2;
    measure->vector_area.z += doubled.z / 2;
    measure->surface += length(doubled) / 2;
    // Signed volume of the tetrahedron from the origin to this triangle; the signs cancel what
    // lies outside a closed solid, wherever the origin is.
    const ScenePoint c = cross(p1, p2);
    measure->volume += (p0.x * c.x + p0.y * c.y + p0.z * c.z) / 6;
  }
}

SolidMeasure measure_solid(XLeaves& item, const FaceRecordStore& records) {
  SolidMeasure measure;
  for (int f = 0; f < item.face_count(); ++f) {
    const XLeaf& face = *item.face(f);
    ++measure.face_numbers[face.face_number];
    measure.face_order.push_back(face.face_number);
    ++measure.face_count;
    if (face.first_record < 0) continue;
    for (int r = face.first_record; r <= face.last_record && r < records.count(); ++r)
      add_polygon(records[r].points.data(), records[r].point_count(), &measure);
  }
  return measure;
}

}  // namespace scene_test
