// Blocks of huge pages: aligned to a huge page, writable to the last byte,
// apart from one another, and gone from the process once unmapped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/large_pages.h"
#include "tests/support/mapped_address.h"

namespace {

using test_support::mapped;

TEST(LargePages, BlocksAreAlignedWritableAndGoBackWhenUnmapped) {
  constexpr std::size_t kBytes = 2 * platform::kLargePageBytes;
  auto* a = static_cast<unsigned char*>(platform::map_large_pages(kBytes));
  auto* b = static_cast<unsigned char*>(platform::map_large_pages(platform::kLargePageBytes));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  for (const void* block : {static_cast<const void*>(a), static_cast<const void*>(b)})
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % platform::kLargePageBytes, 0u);
  // Fresh blocks read as zeros and hold what is written, to the last byte.
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[kBytes - 1], 0);
  std::memset(a, 0x5A, kBytes);
  std::memset(b, 0xA5, platform::kLargePageBytes);
  EXPECT_EQ(a[kBytes - 1], 0x5A);
  EXPECT_EQ(b[0], 0xA5);
  EXPECT_TRUE(b + platform::kLargePageBytes <= a || a + kBytes <= b);
  // Unmapped, a block is gone from the process.
  EXPECT_TRUE(mapped(a + kBytes - 1));
  platform::unmap_large_pages(a, kBytes);
  EXPECT_FALSE(mapped(a));
  EXPECT_FALSE(mapped(a + kBytes - 1));
  EXPECT_EQ(b[platform::kLargePageBytes - 1], 0xA5);
  platform::unmap_large_pages(b, platform::kLargePageBytes);
  platform::unmap_large_pages(nullptr, platform::kLargePageBytes);  // no block, nothing to do
}

}  // namespace
