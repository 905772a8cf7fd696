#include "common/text/free_swap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(FreeSwap, FreeNullReleasesAndClears) {
  char* s = static_cast<char*>(std::malloc(8));
  std::strcpy(s, "abc");
  s = free_null(s);  // ASan reports a leak or double free if this is wrong
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(free_null(s), nullptr);
}

TEST(FreeSwap, SwapsExchangeValues) {
  double a = 1.5, b = -2;
  swap_double(&a, &b);
  EXPECT_EQ(a, -2);
  EXPECT_EQ(b, 1.5);
  int i = 7, j = -9;
  swap_int(&i, &j);
  EXPECT_EQ(i, -9);
  EXPECT_EQ(j, 7);
  int x = 0, y = 0;
  void *p = &x, *q = &y;
  swap_ptr(&p, &q);
  EXPECT_EQ(p, &y);
  EXPECT_EQ(q, &x);
}

}  // namespace
