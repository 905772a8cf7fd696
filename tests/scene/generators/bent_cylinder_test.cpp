/*
 * Bends cylinders along an arc described in the record's poldat text and checks the sections,
 * caps, normals and closure. The text holds a name, the bend radius, the angle in degrees and the
 * divisions per full turn. The bend starts at the origin along z and turns towards y, so a quarter
 * turn of radius 500 ends at (0, 500, 500). Texts that give no usable bend must produce the same
 * solid as the plain cylinder.
 */
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "common/text/heap_string.h"
#include "scene/record/cobjecta.h"
#include "tests/scene/generators/generator_fixture.h"

namespace scene_test {
namespace {

class BentCylinder : public GeneratorTest {
 protected:
  // The text must be in the record before Generate runs. The old pointer is passed to str_set and
  // its result stored back, so the field follows the new string.
  XLeaves* Bent(const char* poldat, std::map<int, std::string> columns) {
    XLeaves* item = Item("cylinder", columns);
    item->record().poldat = str_set(item->record().poldat, poldat);
    return item;
  }
};

// Diameter 200, height 1000 and 24 sides, so the ring radius is 100.
const std::map<int, std::string> kTube = {{13, "200"}, {15, "1000"}, {18, "24"}};

TEST_F(BentCylinder, QuarterBendInSixSections) {
  XLeaves* item = Bent("magari;500;90;24;", kTube);
  const SolidMeasure m = Generate(item);
  // 90 degrees at 24 per turn make 6 sections of 15 degrees, each adding one face to every side.
  for (int j = 0; j < 24; ++j) EXPECT_EQ(m.face_numbers.at(5000 + j), 6) << j;
  EXPECT_EQ(m.face_numbers.at(1000), 1);
  EXPECT_EQ(m.face_numbers.at(2000), 1);
  EXPECT_TRUE(m.closed());
  // The 24-gon of radius 100 has an area of 31058.285, and a section adds that times 500 sin 15 =
  // 129.41. Six sections give 24115427.
  EXPECT_NEAR(m.volume, 24115427, 1);
  // The top cap's centre lies on the end of the bend.
  const XLeaf* top = nullptr;
  for (int f = 0; f < item->face_count(); ++f)
    if (item->face(f)->face_number == 2000) top = item->face(f);
  ASSERT_NE(top, nullptr);
  std::vector<ScenePoint> ring;
  for (const ScenePoint& p : top->points()) ring.push_back(image(p, top->local()));
  // A closing point that repeats the first would be counted twice and pull the averaged centre
  // off, so it is dropped.
  if (std::hypot(ring.back().x - ring[0].x, ring.back().y - ring[0].y, ring.back().z - ring[0].z) < 1e-6)
    ring.pop_back();
  ASSERT_EQ(ring.size(), 24u);
  ScenePoint centre{0, 0, 0};
  for (const ScenePoint& p : ring) centre = {centre.x + p.x / 24, centre.y + p.y / 24, centre.z + p.z / 24};
  EXPECT_NEAR(centre.x, 0, 1e-6);
  EXPECT_NEAR(centre.y, 500, 1e-6);
  EXPECT_NEAR(centre.z, 500, 1e-6);
}

TEST_F(BentCylinder, SmoothNormalsAgreeAroundTheRingAndAcrossSections) {
  std::map<int, std::string> columns = kTube;
  columns[21] = "1";
  XLeaves* item = Bent("magari;500;90;24;", columns);
  ASSERT_EQ(item->record().normals_mode, 2);
  Generate(item);
  std::map<std::tuple<long, long, long>, ScenePoint> seen;
  int shared = 0;
  for (int f = 0; f < item->face_count(); ++f) {
    const XLeaf& leaf = *item->face(f);
    // Caps are skipped, since their normals differ from the side's at the same ring points.
    if (leaf.face_number < 5000 || leaf.face_number >= 6000) continue;
    const FaceRecord& r = bridge.face_records()[leaf.first_record];
    for (int k = 0; k < r.point_count(); ++k) {
      const ScenePoint& p = r.points[k];
      // Rounding to 1/10000 gives one key to corners that neighbouring faces computed separately.
      // The first normal seen at a key is the reference for later ones.
      const auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
      const auto [it, fresh] = seen.emplace(key, r.normals[k]);
      if (fresh) continue;
      ++shared;
      EXPECT_NEAR(it->second.x, r.normals[k].x, 1e-9);
      EXPECT_NEAR(it->second.y, r.normals[k].y, 1e-9);
      EXPECT_NEAR(it->second.z, r.normals[k].z, 1e-9);
    }
  }
  // 6 sections of 24 quads share the 7 x 24 vertices of their rings.
  EXPECT_EQ(shared, 6 * 24 * 4 - 7 * 24);
}

TEST_F(BentCylinder, UnusableBendsBuildTheStraightCylinder) {
  const SolidMeasure straight = Generate("cylinder", kTube);
  // The nan cases need their own check, because every ordered comparison with NaN is false and a
  // test for <= 0 would let it pass.
  for (const char* poldat : {"magari;0;90;24;", "magari;500;0;24;", "magari;500;90;1;", "magari;nan;90;24;",
                             "magari;500;nan;24;", "magari;500;-90;24;", "other;500;90;24;", ""}) {
    SCOPED_TRACE(poldat);
    const SolidMeasure m = Generate(Bent(poldat, kTube));
    EXPECT_EQ(m.face_count, straight.face_count);
    EXPECT_NEAR(m.volume, straight.volume, 1e-6);
  }
}

TEST_F(BentCylinder, SectionCountRoundsAndBendItemIsFoundAmongOthers) {
  // 100 degrees at 20 per turn: 100 / 18 + 0.5 truncated = 6 sections.
  const SolidMeasure m = Generate(Bent("x;1;|MAGARI;400;100;20;|", kTube));
  EXPECT_EQ(m.face_numbers.at(5000), 6);
  EXPECT_TRUE(m.closed());
}

TEST_F(BentCylinder, HollowSectorAndDomedTopStayClosed) {
  std::map<int, std::string> hollow = kTube;
  hollow[17] = "120;30";
  hollow[38] = "10;5";
  const SolidMeasure walls = Generate(Bent("magari;500;90;24;", hollow));
  EXPECT_TRUE(walls.closed());
  // One cut face per section on either side of the 120 degree opening.
  EXPECT_EQ(walls.face_numbers.at(3000), 6);
  EXPECT_EQ(walls.face_numbers.at(4000), 6);
  EXPECT_GT(count_in_block(walls, 6000), 0);

  std::map<int, std::string> domed = kTube;
  domed[20] = "1";
  const SolidMeasure dome = Generate(Bent("magari;500;90;24;", domed));
  EXPECT_TRUE(dome.closed(1e-6));
  // The dome stands along the end tangent (0, 1, 0): its tip reaches
  // y = 500 + the top radius.
  double most_y = -1e9;
  ForEachRecordPoint([&](const ScenePoint& p, const ScenePoint&) { most_y = std::max(most_y, p.y); });
  EXPECT_NEAR(most_y, 600, 1e-6);
}

}  // namespace
}  // namespace scene_test
