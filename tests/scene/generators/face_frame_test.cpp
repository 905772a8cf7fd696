// The whole faces' frames and points against the frame composed as full
// matrix products from the identity (the way the face assembly composed it
// before its products by zeros and by the identity were left out): the same
// bits for every generator kind, turned and placed off the origin.

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "common/geometry/polygon_measure.h"
#include "common/text/heap_string.h"
#include "tests/scene/generators/generator_fixture.h"

namespace scene_test {
namespace {

// Multiplies the factors from left to right, beginning with the identity. The seemingly needless
// first product is kept on purpose, since this is the reference whose exact bits the faces are
// compared with. The output is also an input, so mat4_multiply has to allow that.
SceneMatrix full_product(std::initializer_list<SceneMatrix> factors) {
  SceneMatrix out;
  mat4_scaled_identity(&out, 1.0);
  for (const SceneMatrix& f : factors) mat4_multiply(&out, out, f);
  return out;
}

SceneMatrix rotation(int axis, double degrees) {
  SceneMatrix m;
  mat4_rotation(&m, axis, degrees, 1.0);
  return m;
}

// A factor of 1 moves by v and -1 moves back by it, which lets one helper serve both directions of
// a frame.
SceneMatrix translation(const ScenePoint& v, double factor) {
  SceneMatrix m;
  mat4_translation(&m, &v, factor);
  return m;
}

// A pair of opposite transforms: to_face takes item-space points into the plane of the face,
// to_item takes them back.
struct Frame {
  SceneMatrix to_face;
  SceneMatrix to_item;
};

// The whole face's frame from its item-space points.
Frame full_product_frame(const ScenePoint* points, int count) {
  constexpr double kRadToDeg = 180.0 / kScenePi;
  ScenePoint n{0, 0, 0};
  poly_normal_area(points, count, &n, nullptr);
  // These angles turn the face normal onto the z axis. For a normal of (0, 0, 1), az is 0 - 90 =
  // -90 and ax is 90 - 90 = 0, so no tilt is needed.
  const double az = std::atan2(n.y, n.x) * kRadToDeg - 90;
  const double ax = std::atan2(n.z, std::sqrt(n.x * n.x + n.y * n.y)) * kRadToDeg - 90;
  // The second product undoes the first: the same steps in reverse order with opposite signs. The
  // first point becomes the origin of the face.
  Frame f{full_product({translation(points[0], -1), rotation('Z', -az), rotation('X', -ax)}),
          full_product({rotation('X', ax), rotation('Z', az), translation(points[0], 1)})};
  ScenePoint edge;
  mat4_transform_point(&edge, points[1], f.to_face);
  // The edge from the first to the second point fixes the remaining turn about z. Its angle can be
  // measured only after to_face has laid the face flat, and turning by -theta puts that edge along
  // x.
  const double theta = std::atan2(edge.y, edge.x) * kRadToDeg;
  f.to_face = full_product({f.to_face, rotation('Z', -theta)});
  f.to_item = full_product({rotation('Z', theta), f.to_item});
  return f;
}

// Comparing bits is stricter than comparing doubles: 0.0 and -0.0 count as different, and a NaN
// matches itself.
std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

class FaceFrames : public GeneratorTest {};

TEST_F(FaceFrames, WholeFacesMatchTheFullProductsBitForBit) {
  struct Case {
    const char* kind;
    std::map<int, std::string> columns;
    const char* poldat;
  };
  const Case cases[] = {
      {"box", {{13, "300"}, {14, "200"}, {15, "100"}}, nullptr},
      {"box", {{13, "300.7"}, {14, "-200"}, {15, "0.1"}, {16, "0.0001"}, {17, "0.0001"}, {19, "40"}, {20, "-30"}},
       nullptr},
      {"ball", {{13, "1000"}, {18, "24"}}, nullptr},
      {"ball", {{13, "333.3"}, {18, "7"}}, nullptr},
      {"hankyuu", {{13, "1000"}}, nullptr},
      {"sui", {{13, "200"}, {15, "300"}}, nullptr},
      {"cylinder", {{13, "200"}, {15, "300"}, {18, "24"}}, nullptr},
      {"cylinder", {{13, "200"}, {15, "300"}, {18, "24"}, {20, "1"}}, nullptr},
      {"kaiten", {{17, "90"}, {33, "0;0;100;0;100;200;0;200;0;0;"}}, nullptr},
      {"poly", {{15, "50"}}, "0;0;0;100;100;100;100;0;"},
      {"hpoly", {{15, "30"}, {17, "3"}}, "0;0;100;0;100;100;"},
      {"d3poly", {{15, "30"}}, "0;0;0;100;0;0;100;100;50;0;100;20;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    XLeaves* item = Item(c.kind, c.columns);
    if (c.poldat != nullptr) item->record().poldat = str_set(item->record().poldat, c.poldat);
    Generate(item);
    int whole = 0;
    for (int f = 0; f < item->face_count(); ++f) {
      const XLeaf& face = *item->face(f);
      // A whole face keeps the texture -1 (a split one 0) and one record of
      // its clean item-space points.
      if (face.texture_id() != -1) continue;
      ++whole;
      const FaceRecord& record = bridge.face_records()[face.first_record];
      // An assertion that stops the test, because the loops below index the record's points by the
      // face's vertex count.
      ASSERT_EQ(record.point_count(), face.vertex_count());
      const Frame want = full_product_frame(record.points.data(), record.point_count());
      const SceneMatrix local = face.local();
      // local() leads from the face to the item, so it is held against to_item; the stored points
      // went the other way and are held against to_face.
      for (int k = 0; k < 16; ++k) EXPECT_EQ(bits(local.m[k]), bits(want.to_item.m[k])) << "face " << f << " " << k;
      const FacePoints points = face.points();
      for (int i = 0; i < face.vertex_count(); ++i) {
        ScenePoint p;
        mat4_transform_point(&p, record.points[i], want.to_face);
        EXPECT_EQ(bits(points[static_cast<std::size_t>(i)].x), bits(p.x)) << "face " << f << " point " << i;
        EXPECT_EQ(bits(points[static_cast<std::size_t>(i)].y), bits(p.y)) << "face " << f << " point " << i;
      }
    }
    // Split faces are skipped above, so without this check a kind that had only split faces would
    // pass with nothing compared.
    EXPECT_GT(whole, 0);
  }
}

}  // namespace
}  // namespace scene_test
