#include "common/text/free_swap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "tests/support/heap_in_use.h"

namespace {

TEST(FreeSwap, FreeNullReleasesAndClears) {
  const std::size_t before = test_support::heap_in_use();
  char* s = static_cast<char*>(std::malloc(64));
  ASSERT_NE(s, nullptr);
  std::strcpy(s, "abc");
  ASSERT_GE(test_support::heap_in_use(), before + 64);
  s = free_null(s);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(test_support::heap_in_use(), before);  // the block is gone
  EXPECT_EQ(free_null(s), nullptr);                // and null is accepted
}

// Swaps move the values bit for bit: a negative zero keeps its sign and a
// NaN its payload, which arithmetic tricks would lose; the extremes of int
// survive, and a value swapped with itself stays.
TEST(FreeSwap, SwapsMoveValuesBitForBit) {
  double a = -0.0, b = std::numeric_limits<double>::quiet_NaN();
  swap_double(&a, &b);
  EXPECT_TRUE(std::isnan(a));
  EXPECT_TRUE(b == 0.0 && std::signbit(b));
  double same = 2.5;
  swap_double(&same, &same);
  EXPECT_EQ(same, 2.5);
  int i = std::numeric_limits<int>::min(), j = std::numeric_limits<int>::max();
  swap_int(&i, &j);
  EXPECT_EQ(i, std::numeric_limits<int>::max());
  EXPECT_EQ(j, std::numeric_limits<int>::min());
  int k = 7;
  swap_int(&k, &k);
  EXPECT_EQ(k, 7);
  int x = 0, y = 0;
  void *p = &x, *q = &y;
  swap_ptr(&p, &q);
  EXPECT_EQ(p, &y);
  EXPECT_EQ(q, &x);
}

}  // namespace
