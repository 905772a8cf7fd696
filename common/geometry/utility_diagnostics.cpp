/*
 * Reports what the tokenizer's cut stack still holds, as a flag and as a sum, and measures seconds
 * on one process-wide stopwatch that the reset restarts.
 */
#include "common/geometry/utility_diagnostics.h"

#include <cstdint>

#include "common/geometry/small_geometry.h"
#include "common/text/tokenizer.h"

namespace {

struct DebugStopwatch {
  std::int64_t frequency = 0;
  std::int64_t start = 0;
  DebugStopwatch() { perf_start(&frequency, &start); }
};

// The first call starts the counter, so a first reading is close to zero.
DebugStopwatch& debug_stopwatch() {
  static DebugStopwatch watch;
  return watch;
}

}  // namespace

int cutil_leak_check() {
  const TokCutStack& stack = tok_cut_stack();
  return stack.depth == 0 && stack.refused == 0 ? 1 : 0;
}

int cutil_debug_int() { return tok_cut_stack().depth + tok_cut_stack().refused; }

double cutil_debug_seconds() {
  const DebugStopwatch& w = debug_stopwatch();
  return perf_elapsed_seconds(w.frequency, w.start);
}

void cutil_debug_seconds_reset() {
  DebugStopwatch& w = debug_stopwatch();
  perf_start(&w.frequency, &w.start);
}
