// The model_open target as the fuzzer runs it: a second open and save that
// leave another tree abort it, and its saves leave no preview picture (a
// picture rendered at every save made each input take seconds).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/clock.h"

namespace {

// A part the save does not write, holding a trunk without a name: each
// open names it anew from the clock.
constexpr std::string_view kModelWithUnnamedPartTrunk =
    "trunk,name=a\r\n"
    "refer,,,,,,,,,,,,,,,,,,,,,,,,,,,,,S,,R;;r1.fig\r\n"
    "\f"
    "trunk\r\n";

void RunTarget(std::string_view input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// A clock one second further on at every reading, so that no two opens
// name a trunk alike.
class RunningClock : public platform::Clock {
 public:
  std::chrono::system_clock::time_point now() const override { return start_ + std::chrono::seconds(++reads_); }
  std::int64_t counter() const override { return reads_; }
  std::int64_t counter_frequency() const override { return 1; }

 private:
  std::chrono::system_clock::time_point start_ = std::chrono::system_clock::now();
  mutable std::int64_t reads_ = 0;
};

TEST(ModelOpenTarget, PassesAModelWhoseSavesAgree) {
  RunTarget(kModelWithUnnamedPartTrunk);
  const std::filesystem::path scratch = fuzz::scratch_folder();
  EXPECT_TRUE(std::filesystem::exists(scratch / "model.fig"));
  EXPECT_FALSE(std::filesystem::exists(scratch / "model.png"));
}

TEST(ModelOpenTargetDeathTest, AbortsWhenTheSecondOpenNamesATrunkOtherwise) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        RunTarget(kModelWithUnnamedPartTrunk);  // stops the clock once and for all
        const RunningClock running;
        platform::set_clock(&running);
        RunTarget(kModelWithUnnamedPartTrunk);
      },
      "the tree differs after a save");
}

}  // namespace
