#pragma once
// Items built from model lines on the fake host with a bridge, measured
// from the face records their generator handed over.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/generator_table.h"
#include "tests/scene/support/line_columns.h"
#include "tests/scene/support/solid_check.h"
#include "tests/scene/tree/scene_fixture.h"

namespace scene_test {

inline constexpr double kPi = 3.14159265358979323846;

// Area of the regular n-gon of circumradius r.
inline double regular_polygon_area(int n, double r) { return 0.5 * n * r * r * std::sin(2 * kPi / n); }

class GeneratorTest : public ::testing::Test {
 protected:
  GeneratorTest() {
    scene.host.bridge = &bridge;
    trunk = scene.NewTrunk("t");
  }

  // An item read from a line of the kind word and the given columns.
  XLeaves* Item(std::string_view kind, const std::map<int, std::string>& columns) {
    XLeaves* item = trunk->item(trunk->AddItem());
    item->record().ParseLine(make_line(kind, columns).c_str());
    return item;
  }

  // Runs the item's generator as the build does and measures its records.
  SolidMeasure Generate(XLeaves* item, int* result = nullptr) {
    item->ClearFaces();
    bridge.ClearFaceRecords();
    const int built = generator_for_kind(item->record().kind)(item);
    if (result != nullptr) *result = built;
    return measure_solid(*item, bridge.face_records());
  }

  SolidMeasure Generate(std::string_view kind, const std::map<int, std::string>& columns, int* result = nullptr) {
    return Generate(Item(kind, columns), result);
  }

  // Every point of every record.
  template <typename Visit>
  void ForEachRecordPoint(Visit visit) const {
    for (const FaceRecord& record : bridge.face_records().records())
      for (int k = 0; k < record.point_count(); ++k) visit(record.points[k], record.normals[k]);
  }

  CBusMDL bridge;
  SceneFixture scene;
  XTrunk* trunk = nullptr;
};

inline int count_in_block(const SolidMeasure& m, int block) {
  int n = 0;
  for (const auto& [number, count] : m.face_numbers)
    if (number / 1000 * 1000 == block) n += count;
  return n;
}

}  // namespace scene_test
