/*
 * Checks memory blocks reached through handles: lock counts, sizes, and the answers to dead,
 * made-up, empty and huge requests. A handle comes from mem_alloc, gives its pointer through
 * mem_lock and ends with mem_free, which answers null on success and the handle itself on refusal.
 */
#include "platform/memory_blocks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace platform;

TEST(MemoryBlocks, LockCountsAndSizes) {
  MemHandle h = mem_alloc(kMemMoveable | kMemZeroInit, 100);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(mem_size(h), 100u);
  auto* p = static_cast<unsigned char*>(mem_lock(h));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0);
  std::memset(p, 0xAB, 100);
  // A second lock gives the same pointer and raises the count to 2.
  EXPECT_EQ(mem_lock(h), p);
  EXPECT_EQ(mem_lock_count(h), 2);
  EXPECT_EQ(mem_handle_of(p), h);
  EXPECT_TRUE(mem_unlock(h));
  // mem_unlock tells whether the block is still locked, so the step from 1 to 0 already answers
  // false.
  EXPECT_FALSE(mem_unlock(h));
  EXPECT_FALSE(mem_unlock(h)) << "unlocking an unlocked block";
  EXPECT_EQ(mem_lock_count(h), 0);
  // The bytes outlast the count reaching 0, and the block is then freed while locked again.
  EXPECT_EQ(static_cast<unsigned char*>(mem_lock(h))[99], 0xAB);
  EXPECT_EQ(mem_free(h), nullptr);
}

TEST(MemoryBlocks, DeadAndForgedHandlesLockToNull) {
  // Compared with later, so blocks already live do not matter.
  const std::size_t before = mem_live_blocks();
  MemHandle h = mem_alloc(kMemMoveable, 16);
  void* p = mem_lock(h);
  ASSERT_EQ(mem_free(h), nullptr);
  EXPECT_EQ(mem_live_blocks(), before);
  EXPECT_EQ(mem_lock(h), nullptr);
  EXPECT_EQ(mem_size(h), 0u);
  EXPECT_EQ(mem_lock_count(h), -1);
  EXPECT_EQ(mem_free(h), h) << "double free is refused";
  EXPECT_EQ(mem_handle_of(p), nullptr);

  // The slot is reused, but the old handle stays dead.
  MemHandle again = mem_alloc(kMemMoveable, 16);
  EXPECT_NE(again, h);
  EXPECT_EQ(mem_lock(h), nullptr);
  EXPECT_NE(mem_lock(again), nullptr);
  mem_free(again);

  for (std::uintptr_t forged : {std::uintptr_t{0}, std::uintptr_t{1}, std::uintptr_t{0xDEADBEEF},
                                ~std::uintptr_t{0}}) {
    EXPECT_EQ(mem_lock(reinterpret_cast<MemHandle>(forged)), nullptr);
    EXPECT_EQ(mem_size(reinterpret_cast<MemHandle>(forged)), 0u);
  }
  EXPECT_EQ(mem_handle_of(&before), nullptr);
}

TEST(MemoryBlocks, EmptyAndHugeRequests) {
  MemHandle empty = mem_alloc(kMemMoveable, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(mem_size(empty), 0u);
  EXPECT_NE(mem_lock(empty), nullptr);
  mem_free(empty);
  EXPECT_EQ(mem_alloc(kMemMoveable, std::size_t{1} << 50), nullptr);
}

}  // namespace
