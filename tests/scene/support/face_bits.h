#pragma once
// Every value of an item's faces, doubles by their bits, for comparing
// faces made in different ways.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"

namespace scene_test {

struct FaceBits {
  std::array<int, 8> numbers{};
  std::vector<std::uint64_t> bits;
  bool operator==(const FaceBits&) const = default;
};

inline void add_bits(std::vector<std::uint64_t>& out, const ScenePoint& p) {
  for (double v : {p.x, p.y, p.z}) out.push_back(std::bit_cast<std::uint64_t>(v));
}

inline std::vector<FaceBits> face_bits(XLeaves& item) {
  std::vector<FaceBits> out;
  for (int f = 0; f < item.face_count(); ++f) {
    const XLeaf& face = *item.face(f);
    FaceBits c;
    c.numbers = {face.face_number,  face.colour,         face.first_record,         face.last_record,
                 face.vertex_count(), face.texture_id(), face.paste_string_index(), face.figure_segment_count()};
    for (double v : face.local().m) c.bits.push_back(std::bit_cast<std::uint64_t>(v));
    for (const ScenePoint& p : face.points()) add_bits(c.bits, p);
    for (const ScenePoint& n : face.normals()) add_bits(c.bits, n);
    c.bits.push_back(std::bit_cast<std::uint64_t>(face.area()));
    EXPECT_EQ(face.owner, &item);
    out.push_back(std::move(c));
  }
  return out;
}

// The sum of the faces' areas, in face order as a build sums them.
inline double face_area_sum(XLeaves& item) {
  double area = 0;
  for (int f = 0; f < item.face_count(); ++f) area += item.face(f)->area();
  return area;
}

// A build sums its face area from the polygons its generator handed over,
// without their faces' frames: the faces' own sum, apart by rounding alone.
inline void expect_same_area(double faces_sum, double built) {
  EXPECT_NEAR(faces_sum, built, 1e-14 * std::fabs(built));
}

}  // namespace scene_test
