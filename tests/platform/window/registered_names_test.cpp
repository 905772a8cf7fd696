/*
 * Tests the table that turns names into numbers and back. The table lasts for the whole process
 * and these tests share it, so their order matters: the last one uses up the free numbers, and a
 * test after it could register no new name.
 */
#include "platform/window/registered_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform;

TEST(RegisteredNames, ANameGivesOneNumberWhateverItsCase) {
  const std::uint32_t n = register_name("exeldata-3");
  EXPECT_GE(n, first_registered_number);
  EXPECT_LE(n, last_registered_number);
  EXPECT_EQ(register_name("EXELDATA-3"), n);
  EXPECT_EQ(register_name("ExelData-3"), n);
  EXPECT_NE(register_name("exeldata-4"), n);
  // The spelling registered first is the one kept.
  EXPECT_EQ(registered_name(n), "exeldata-3");
  EXPECT_EQ(registered_name(register_name("TOBCAD-MPW")), "TOBCAD-MPW");
}

TEST(RegisteredNames, SecondBytesOfTwoByteCharactersAreNotFolded) {
  // 0x83 0x41 and 0x83 0x61 are different katakana; their second bytes
  // look like 'A' and 'a'.
  const std::uint32_t a = register_name("fmt\x83\x41");
  const std::uint32_t b = register_name("fmt\x83\x61");
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
}

TEST(RegisteredNames, EmptyOverlongAndUnknownAreRefused) {
  EXPECT_EQ(register_name(""), 0u);
  // The longest accepted name has exactly max_registered_name_length bytes; one more is refused.
  EXPECT_EQ(register_name(std::string(max_registered_name_length + 1, 'x')), 0u);
  EXPECT_NE(register_name(std::string(max_registered_name_length, 'x')), 0u);
  // The last number counts as unknown just as long as it has not been given out, so this must run
  // before the test that fills the table.
  for (std::uint32_t n : {0u, 0x5621u, first_registered_number - 1, last_registered_number})
    EXPECT_EQ(registered_name(n), std::nullopt) << n;
}

TEST(RegisteredNames, ThreadsRegisteringTheSameNamesAgree) {
  // Sized before the threads start, so each thread's reference to its own vector stays valid and
  // needs no lock.
  std::vector<std::vector<std::uint32_t>> got(3);
  std::vector<std::thread> threads;
  for (auto& out : got)
    threads.emplace_back([&out] {
      for (int i = 0; i < 200; ++i) out.push_back(register_name("shared-" + std::to_string(i)));
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(got[0], got[2]);
  EXPECT_EQ(std::set<std::uint32_t>(got[0].begin(), got[0].end()).size(), 200u);
}

TEST(RegisteredNames, NumbersRunOutCleanly) {
  std::uint32_t last = 0;
  int i = 0;
  // The loop ends at the first refused name, with i still naming it and last holding the final
  // number given out.
  for (std::uint32_t n; (n = register_name("fill-" + std::to_string(i))) != 0; ++i) last = n;
  EXPECT_EQ(last, last_registered_number);
  EXPECT_EQ(register_name("fill-" + std::to_string(i + 1)), 0u);
  EXPECT_EQ(register_name("FILL-0"), register_name("fill-0"));  // known names still answer
}

}  // namespace
