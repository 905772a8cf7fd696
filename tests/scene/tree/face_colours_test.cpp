/*
 * Checks the list that keeps one colour block per face, held in runs. Blocks must come back
 * unchanged by index, through at() and through blocks(), and edits, a move and a clear must leave
 * each face with its own colour.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "scene/tree/face_colours.h"

namespace {

// c{} zeroes the other fields, so two blocks differ only where a test sets them apart.
MaterialColor block(int rgb, double trans) {
  MaterialColor c{};
  c.rgb = rgb;
  c.trans = trans;
  return c;
}

TEST(FaceColours, HandsBackEveryBlockBitForBit) {
  FaceColours colours;
  const MaterialColor red = block(0xFF0000, 0.25);
  // -0.0 == 0.0 holds, so a comparison by value would merge the two blocks and lose the sign;
  // memcmp below looks at the bits.
  const MaterialColor minus_zero = block(0xFF0000, -0.0);
  const MaterialColor plus_zero = block(0xFF0000, 0.0);
  MaterialColor pasted = red;
  pasted.paste_kind = 'C';
  const MaterialColor sequence[] = {red, red, pasted, red, minus_zero, plus_zero, plus_zero};
  for (const MaterialColor& c : sequence) colours.push_back(c);
  ASSERT_EQ(colours.size(), 7u);
  const std::vector<MaterialColor> blocks = colours.blocks();
  ASSERT_EQ(blocks.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(std::memcmp(&colours[i].trans, &sequence[i].trans, sizeof(double)), 0) << i;
    EXPECT_EQ(colours[i].paste_kind, sequence[i].paste_kind) << i;
    EXPECT_EQ(std::memcmp(&blocks[i].trans, &sequence[i].trans, sizeof(double)), 0) << i;
  }
  EXPECT_EQ(colours.at(6).rgb, 0xFF0000);
  EXPECT_THROW(colours.at(7), std::out_of_range);
  colours.clear();
  EXPECT_TRUE(colours.empty());
}

TEST(FaceColours, ChangesReachEveryFace) {
  FaceColours colours{block(1, 0.5), block(1, 0.5), block(2, 0.5)};
  colours.ChangeEach([](MaterialColor& c) {
    if (c.rgb == 1) c.rgb = 3;
  });
  EXPECT_EQ(colours[0].rgb, 3);
  EXPECT_EQ(colours[1].rgb, 3);
  EXPECT_EQ(colours[2].rgb, 2);
  colours.push_back(block(2, 0.5));
  EXPECT_EQ(colours.size(), 4u);
  EXPECT_EQ(colours[3].rgb, 2);
}

// The first run lives in the object, the rest on the heap: indices across
// the seam, a move, and a clear that starts over.
TEST(FaceColours, KeepsTheFirstRunAcrossMovesAndClears) {
  FaceColours colours;
  EXPECT_TRUE(colours.blocks().empty());
  colours.push_back(block(1, 0));
  colours.push_back(block(1, 0));
  colours.push_back(block(2, 0));
  colours.push_back(block(1, 0));
  FaceColours moved = std::move(colours);
  const int expected[] = {1, 1, 2, 1};
  ASSERT_EQ(moved.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(moved[i].rgb, expected[i]) << i;
  // Faces 0 and 1 have equal colours, yet a face gains 10 just once: 2 becomes 12 and the last 1
  // becomes 11.
  moved.ChangeEach([](MaterialColor& c) { c.rgb += 10; });
  EXPECT_EQ(moved.blocks()[2].rgb, 12);
  EXPECT_EQ(moved.blocks()[3].rgb, 11);
  moved.clear();
  // With no faces left there is nothing to change, and the next push must show its own 3, neither
  // 99 nor an earlier colour.
  moved.ChangeEach([](MaterialColor& c) { c.rgb = 99; });
  moved.push_back(block(3, 0));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].rgb, 3);
  EXPECT_EQ(moved.blocks().size(), 1u);
}

}  // namespace
