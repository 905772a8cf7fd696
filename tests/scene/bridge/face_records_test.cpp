#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scene/bridge/face_records.h"

namespace {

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
  EXPECT_EQ(mapped.normals[1].x, 10);
  EXPECT_EQ(mapped.texture_coords[4], 1);
  EXPECT_EQ(mapped.texture_coords[5], 1);
  EXPECT_EQ(mapped.mirror, 1);
  EXPECT_EQ(store[2].colour.rgb, 0);

  store.ClearFaceRecords();
  EXPECT_EQ(store.count(), 0);
  EXPECT_EQ(store.capacity(), 0);
}

TEST(FaceRecords, ArraysGrowInSteps) {
  FaceRecordStore store;
  store.AddFaceRecord(kSquare, 4, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(store.capacity(), 100);
  while (store.count() < 80) store.AddFaceRecord(kSquare, 4, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(store.capacity(), 100);
  store.AddFaceRecord(kSquare, 4, nullptr, nullptr, nullptr, 0);  // 80 + 20 reaches 100
  EXPECT_EQ(store.capacity(), 200);

  std::vector<ScenePoint> ring;
  for (int i = 0; i < 17; ++i) ring.push_back({std::cos(i * 0.3), std::sin(i * 0.3), 0});
  store.AddFaceRecord(ring.data(), 16, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(store[store.count() - 1].points.capacity(), 20u);
  store.AddFaceRecord(ring.data(), 17, nullptr, nullptr, nullptr, 0);  // the 17th point finds 16 + 4 >= 20
  EXPECT_EQ(store[store.count() - 1].points.capacity(), 40u);
}

}  // namespace
