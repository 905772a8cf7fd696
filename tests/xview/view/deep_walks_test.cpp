// Every walk over a trunk's subtree on a deeply nested model: each ends
// with the result it has on a small tree, in time linear in the depth.
// The depths are a hundredth and a tenth of the deepest a read accepts,
// which the sanitizers walk quickly; the release benchmark walks the
// deepest itself (bench/deep_walks_bench.cpp).
#include <cctype>
#include <string>
#include <vector>

#include "bench/deep_chain.h"
#include "tests/support/cold_caches.h"
#include "tests/support/growth_time.h"
#include "tests/xview/owner_window.h"

#include <gtest/gtest.h>

namespace {

using deep_chain::Chain;
using deep_chain::kSize;
using deep_chain::Walk;
using deep_chain::deletes;
using deep_chain::visits;

// The walks are timed at this depth and at ten times it.
const int kShallow = deep_chain::kDeepest / 40;

std::string test_name(const char* text) {
  std::string name;
  bool word_start = true;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != ' ') name += word_start ? static_cast<char>(std::toupper(*p)) : *p;
    word_start = *p == ' ';
  }
  return name;
}

double timed(const Walk& walk, Chain& chain) {
  walk.prepare(chain);
  test_support::evict_caches();
  const test_support::CpuStopwatch stopwatch;
  const std::string fault = walk.run(chain);
  const double seconds = stopwatch.seconds();
  EXPECT_EQ(fault, "") << chain.depth << " levels";
  EXPECT_EQ(walk.check(chain), "") << chain.depth << " levels";
  return seconds;
}

class DeepDeletes : public ::testing::TestWithParam<std::size_t> {
 protected:
  xview_test::OwnerWindow owner{kSize, kSize};
};

TEST_P(DeepDeletes, EndInTimeLinearInTheDepth) {
  const Walk& walk = deletes()[GetParam()];
  SCOPED_TRACE(walk.name);
  const auto measure = [&](int depth) {
    Chain chain(owner.handle(), depth);
    return timed(walk, chain);
  };
  const test_support::GrowthTimes times = test_support::growth_times(measure, kShallow);
  EXPECT_TRUE(times.Linear()) << times;
}

INSTANTIATE_TEST_SUITE_P(EveryDelete, DeepDeletes, ::testing::Range<std::size_t>(0, deletes().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return test_name(deletes()[info.param].name);
                         });

// The chains of both depths are built once for all these walks: building
// one takes longer than any walk on it.
class DeepVisits : public ::testing::TestWithParam<std::size_t> {
 protected:
  static void SetUpTestSuite() {
    owner = new xview_test::OwnerWindow(kSize, kSize);
    for (int depth : {kShallow, 10 * kShallow}) chains.push_back(new Chain(owner->handle(), depth));
  }
  static void TearDownTestSuite() {
    for (Chain* chain : chains) delete chain;
    chains.clear();
    delete owner;
    owner = nullptr;
  }
  static Chain& chain(int depth) { return *(depth == kShallow ? chains.front() : chains.back()); }

  static xview_test::OwnerWindow* owner;
  static std::vector<Chain*> chains;
};

xview_test::OwnerWindow* DeepVisits::owner = nullptr;
std::vector<Chain*> DeepVisits::chains;

TEST_P(DeepVisits, EndInTimeLinearInTheDepth) {
  const Walk& walk = visits()[GetParam()];
  SCOPED_TRACE(walk.name);
  const auto measure = [&](int depth) {
    Chain& c = chain(depth);
    c.Reset();
    return timed(walk, c);
  };
  const test_support::GrowthTimes times = test_support::growth_times(measure, kShallow);
  EXPECT_TRUE(times.Linear()) << times;
}

INSTANTIATE_TEST_SUITE_P(EveryVisit, DeepVisits, ::testing::Range<std::size_t>(0, visits().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return test_name(visits()[info.param].name);
                         });

}  // namespace
