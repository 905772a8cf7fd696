// Shape floats: each thread fills a chunk of its own, so threads building
// at once never share a page; a chunk goes back to the system once its
// floats are all given back and no thread fills it (its filler ended or
// moved on), while the chunk a thread still fills is used again from its
// start.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "lib3d/gl/gl_float_arena.h"
#include "platform/large_pages.h"
#include "tests/support/mapped_address.h"

namespace {

using test_support::mapped;

std::uintptr_t page_of(const float* floats) {
  return reinterpret_cast<std::uintptr_t>(floats) / platform::kLargePageBytes;
}

TEST(GlFloatArena, ThreadsFillChunksOfTheirOwnAndEndedThreadsChunksGoBack) {
  constexpr std::size_t kCount = 1000;
  float* mine = gl_float_arena::Take(kCount);
  float* theirs = nullptr;
  std::thread([&] { theirs = gl_float_arena::Take(kCount); }).join();
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(page_of(mine), page_of(theirs));
  theirs[kCount - 1] = 1.5f;  // outlives its taker
  EXPECT_EQ(theirs[kCount - 1], 1.5f);
  gl_float_arena::Give(theirs, kCount);
  EXPECT_FALSE(mapped(theirs));

  // The calling thread's chunk stays and is filled again from its start.
  gl_float_arena::Give(mine, kCount);
  EXPECT_TRUE(mapped(mine));
  float* again = gl_float_arena::Take(kCount);
  EXPECT_EQ(again, mine);
  gl_float_arena::Give(again, kCount);
}

TEST(GlFloatArena, AFullChunkGoesBackOnceItsFloatsDo) {
  // An eighth of a chunk at a time: the ninth take starts a new chunk.
  constexpr std::size_t kEighth = platform::kLargePageBytes / sizeof(float) / 8;
  float* takes[9];
  std::thread([&] {
    for (float*& floats : takes) floats = gl_float_arena::Take(kEighth);
  }).join();
  EXPECT_EQ(page_of(takes[0]), page_of(takes[7]));
  EXPECT_NE(page_of(takes[7]), page_of(takes[8]));
  for (int i = 0; i < 7; ++i) gl_float_arena::Give(takes[i], kEighth);
  EXPECT_TRUE(mapped(takes[0]));  // one eighth still out
  gl_float_arena::Give(takes[7], kEighth);
  EXPECT_FALSE(mapped(takes[0]));
  EXPECT_TRUE(mapped(takes[8]));
  gl_float_arena::Give(takes[8], kEighth);
  EXPECT_FALSE(mapped(takes[8]));
}

}  // namespace
