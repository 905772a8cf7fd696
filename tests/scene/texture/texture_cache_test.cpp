/*
 * Checks the two size helpers and the order rules of the texture cache: a hit moves its entry to
 * index 0, a new name goes to the back, and the index returned is the entry's place after that
 * step.
 */
#include <gtest/gtest.h>

#include "scene/texture/texture_cache.h"

TEST(TextureSide, PowersOfTwoFromFourTo4096) {
  const int cases[][2] = {{0, 4},     {1, 4},     {3, 4},     {4, 4},       {5, 8},       {200, 256},
                          {300, 512}, {512, 512}, {513, 1024}, {4096, 4096}, {4097, 4096}, {5000, 4096}};
  for (const auto& c : cases) EXPECT_EQ(TextureSide(c[0]), c[1]) << c[0];
}

TEST(TextureSide, ImageBytesPadRowsToFour) {
  // Each row of 3 pixels x 3 bytes takes 9 bytes, padded to 12, so two rows give 24.
  EXPECT_EQ(DibImageBytes(3, 2, 3), 24);
  EXPECT_EQ(DibImageBytes(4, 2, 3), 24);
  EXPECT_EQ(DibImageBytes(5, 1, 4), 20);
}

TEST(TextureCache, HitsMoveToTheFrontAndNewNamesGoToTheBack) {
  TextureCache cache;
  EXPECT_EQ(cache.Capacity(), 20);
  EXPECT_EQ(cache.Find(""), -1);
  EXPECT_EQ(cache.FindOrAdd("a"), 0);
  EXPECT_EQ(cache.FindOrAdd("b"), 1);
  EXPECT_EQ(cache.FindOrAdd("c"), 2);
  EXPECT_EQ(cache.Find("A"), -1);  // names compare exactly
  EXPECT_EQ(cache.Find("c"), 0);
  EXPECT_EQ(cache.At(0).name, "c");
  EXPECT_EQ(cache.At(1).name, "a");
  EXPECT_EQ(cache.At(2).name, "b");
  EXPECT_EQ(cache.FindOrAdd("b"), 0);
  EXPECT_EQ(cache.Count(), 3);
  for (int i = 0; i < 30; ++i) cache.FindOrAdd(std::to_string(i));
  EXPECT_EQ(cache.Count(), 33);
  EXPECT_GE(cache.Capacity(), 35);
  cache.Clear();
  EXPECT_EQ(cache.Find("b"), -1);
}
