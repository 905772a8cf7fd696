/*
 * Checks the tunables string built to ask glibc for huge heap pages: the setting is appended after
 * a colon to what is there, and an empty result means nothing needs changing.
 */
#include "platform/heap_pages.h"

#include <gtest/gtest.h>

namespace {

TEST(HeapPages, AddsTheTunableOnceAndKeepsAnyChoiceAlreadyMade) {
  struct Case {
    const char* current;
    const char* expected;
  };
  // A null pointer stands for a variable that is not set.
  const Case cases[] = {
      {nullptr, "glibc.malloc.hugetlb=1"},
      {"", "glibc.malloc.hugetlb=1"},
      {"glibc.malloc.tcache_count=0", "glibc.malloc.tcache_count=0:glibc.malloc.hugetlb=1"},
      {"glibc.malloc.hugetlb=1", ""},
      {"glibc.malloc.hugetlb=0", ""},  // declined: no restart
      {"glibc.malloc.tcache_count=0:glibc.malloc.hugetlb=2", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::tunables_with_large_heap_pages(c.current), c.expected)
        << (c.current != nullptr ? c.current : "(unset)");
  }
}

}  // namespace
