#include "common/text/random15.h"

#include <cstdint>

namespace {
std::uint32_t state = 1;
}

void random15_seed(unsigned seed) { state = seed; }

int random15() {
  // Linear congruential step; the high bits are the better ones.
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}
