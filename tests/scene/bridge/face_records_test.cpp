/*
 * Checks the store that collects a shape's faces before it is built: what a record copies, which
 * defaults it fills in, and how indices run. Adding returns the new record's index or -1, and
 * clearing sets the count to 0 but keeps the records for reuse. The tests therefore fill, clear
 * and refill one store, looking for leftovers, and compare the two ways of adding a flat face bit
 * for bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "common/geometry/polygon_measure.h"
#include "scene/bridge/face_records.h"

namespace {

// Counter-clockwise seen from +z, so its polygon normal is (0, 0, 1). The tests also pass it as a
// normal list, because its values cannot be mistaken for a computed normal.
const ScenePoint kSquare[] = {{0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 10, 5}};

TEST(FaceRecords, RecordsCopyWhatTheyAreGiven) {
  FaceRecordStore store;
  MaterialColor colour{};
  colour.rgb = 0x123456;
  colour.trans = 0.25;
  colour.texture_id = 7;
  colour.paste_kind = 'R';
  const double uv[] = {0, 0, 1, 0, 1, 1, 0, 1};
  EXPECT_EQ(store.AddFaceRecord(kSquare, 4, &colour, nullptr, nullptr, 1), 0);
  EXPECT_EQ(store.AddFaceRecord(kSquare, 4, &colour, kSquare, uv, 1), 1);
  // No points or a count of 0 is refused and takes no slot, which is why the next good record gets
  // index 2.
  EXPECT_EQ(store.AddFaceRecord(nullptr, 4, &colour, nullptr, nullptr, 0), -1);
  EXPECT_EQ(store.AddFaceRecord(kSquare, 0, &colour, nullptr, nullptr, 0), -1);
  EXPECT_EQ(store.AddFaceRecord(kSquare, 3, nullptr, nullptr, nullptr, 0), 2);
  ASSERT_EQ(store.count(), 3);

  const FaceRecord& flat = store[0];
  EXPECT_EQ(flat.point_count(), 4);
  EXPECT_EQ(flat.points[2].x, 10);
  EXPECT_EQ(flat.colour.rgb, 0x123456);
  EXPECT_EQ(flat.colour.texture_id, 7);
  EXPECT_EQ(flat.colour.paste_kind, 'R');
  for (const ScenePoint& n : flat.normals) EXPECT_EQ(n.z, 1);  // the polygon normal
  for (double t : flat.texture_coords) EXPECT_EQ(t, 0);
  EXPECT_EQ(flat.mirror, 0);  // kept only with texture coordinates

  const FaceRecord& mapped = store[1];
  // A 10 shows that given normals are copied as they are, without being scaled to unit length.
  EXPECT_EQ(mapped.normals[1].x, 10);
  // Coordinates lie in pairs, so entries 4 and 5 belong to point 2.
  EXPECT_EQ(mapped.texture_coords[4], 1);
  EXPECT_EQ(mapped.texture_coords[5], 1);
  EXPECT_EQ(mapped.mirror, 1);
  EXPECT_EQ(store[2].colour.rgb, 0);

  store.ClearFaceRecords();
  EXPECT_EQ(store.count(), 0);
  EXPECT_TRUE(store.records().empty());
}

TEST(FaceRecords, ARecordReusedAfterClearingKeepsNothingOfTheOldOne) {
  FaceRecordStore store;
  MaterialColor colour{};
  colour.rgb = 0x123456;
  const double uv[] = {0, 0, 1, 0, 1, 1, 0, 1};
  std::vector<ScenePoint> ring;
  // More points than the later square has, so a reused record that failed to shrink would show it.
  for (int i = 0; i < 17; ++i) ring.push_back({std::cos(i * 0.3), std::sin(i * 0.3), 0});
  store.AddFaceRecord(kSquare, 4, &colour, kSquare, uv, 1);
  store.AddFaceRecord(ring.data(), 17, &colour, nullptr, nullptr, 0);
  store.ClearFaceRecords();
  EXPECT_EQ(store.capacity(), 2) << "the records stay for the next build";

  // This slot last held given normals, coordinates, a mirror flag and a colour. Now all but the
  // flag are null, and without coordinates the flag must fall back to 0 too.
  EXPECT_EQ(store.AddFaceRecord(kSquare, 3, nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(store.AddFaceRecord(kSquare, 4, nullptr, nullptr, nullptr, 0), 1);
  // One more than the two kept records, so the store has to grow past its old capacity.
  EXPECT_EQ(store.AddFaceRecord(kSquare, 4, nullptr, nullptr, nullptr, 0), 2);
  ASSERT_EQ(store.records().size(), 3u);
  const FaceRecord& first = store[0];
  EXPECT_EQ(first.point_count(), 3);
  EXPECT_EQ(first.normals.size(), 3u);
  EXPECT_EQ(first.texture_coords.size(), 6u);
  for (const ScenePoint& n : first.normals) EXPECT_EQ(n.z, 1);
  for (double t : first.texture_coords) EXPECT_EQ(t, 0);
  EXPECT_EQ(first.mirror, 0);
  EXPECT_EQ(first.colour.rgb, 0);
  // Held 17 points before; now 4 points, 4 normals and 4 * 2 coordinates.
  const FaceRecord& second = store[1];
  EXPECT_EQ(second.point_count(), 4);
  EXPECT_EQ(second.points[3].y, 10);
  EXPECT_EQ(second.normals.size(), 4u);
  EXPECT_EQ(second.texture_coords.size(), 8u);
}

TEST(FaceRecords, AFlatRecordOfAGivenNormalEqualsOneThatWorksItOut) {
  std::vector<ScenePoint> ring;
  // z = 0.3 * x + 2 keeps the ring plane but tilted, so its normal has fractional parts in which a
  // different calculation would show.
  for (int i = 0; i < 7; ++i) ring.push_back({std::cos(i * 0.9), std::sin(i * 0.9), 0.3 * std::cos(i * 0.9) + 2});
  ScenePoint normal{};
  poly_normal_area(ring.data(), 7, &normal, nullptr);
  MaterialColor colour{};
  colour.rgb = 0x654321;
  const std::vector<double> uv(14, 0.5);
  FaceRecordStore store;
  // Once without and once with coordinates, since the mirror flag depends on them. The cast gives
  // both list entries one type.
  for (const double* coords : {static_cast<const double*>(nullptr), uv.data()}) {
    store.ClearFaceRecords();
    EXPECT_EQ(store.AddFaceRecord(ring.data(), 7, &colour, nullptr, coords, 1), 0);
    EXPECT_EQ(store.AddFlatFaceRecord(ring.data(), 7, &colour, normal, coords, 1), 1);
    const FaceRecord& a = store[0];
    const FaceRecord& b = store[1];
    ASSERT_EQ(b.normals.size(), 7u);
    // Compared as bytes: even 0.0 against -0.0 would fail.
    EXPECT_EQ(std::memcmp(a.points.data(), b.points.data(), 7 * sizeof(ScenePoint)), 0);
    EXPECT_EQ(std::memcmp(a.normals.data(), b.normals.data(), 7 * sizeof(ScenePoint)), 0);
    EXPECT_EQ(a.texture_coords, b.texture_coords);
    EXPECT_EQ(a.mirror, b.mirror);
    EXPECT_EQ(b.colour.rgb, 0x654321);
  }
  EXPECT_EQ(store.AddFlatFaceRecord(nullptr, 3, nullptr, normal, nullptr, 0), -1);
  EXPECT_EQ(store.AddFlatFaceRecord(ring.data(), 0, nullptr, normal, nullptr, 0), -1);
  // The two records of the last round; the refused calls added nothing.
  EXPECT_EQ(store.count(), 2);
}

}  // namespace
