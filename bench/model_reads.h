#pragma once
// Model text read into a view again and again, each read from an empty
// model, for the benchmarks of the model reader.

#include <benchmark/benchmark.h>

#include <string>

#include "xview/core/xview.h"

namespace bench {

// The view's model emptied, with its stack of open blocks.
inline void empty_model(XView& v) {
  v.ResetModel();
  v.ReleaseBlockStack(1);
}

inline void read_into(XView& v, const std::string& text) {
  empty_model(v);
  v.ParseTextUnder(v.root, text);
}

// Each read starts from an empty model whose clearing is not timed.
inline void time_reads(benchmark::State& state, XView& v, const std::string& text) {
  for (auto _ : state) {
    state.PauseTiming();
    empty_model(v);
    state.ResumeTiming();
    v.ParseTextUnder(v.root, text);
  }
}

}  // namespace bench
