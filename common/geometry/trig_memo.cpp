#include "common/geometry/trig_memo.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kSlotBits = 10;

struct Slot {
  std::uint64_t angle_bits;
  CosSin value;
};

// Direct-mapped: a colliding angle evicts the slot's last one. Every slot
// starts as the angle +0, whose cosine and sine are exactly 1 and +0.
struct Table {
  std::array<Slot, std::size_t{1} << kSlotBits> slots;
  constexpr Table() { slots.fill(Slot{0, CosSin{1.0, 0.0}}); }
};

// Filled when each thread starts, so a look-up needs no first-use check.
constinit thread_local Table table;

}  // namespace

CosSin cos_sin(double radians) {
  const auto bits = std::bit_cast<std::uint64_t>(radians);
  Slot& slot = table.slots[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
  if (slot.angle_bits != bits) slot = Slot{bits, CosSin{std::cos(radians), std::sin(radians)}};
  return slot.value;
}
