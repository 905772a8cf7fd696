#pragma once
// Runs the registered benchmarks and tells, by the exit code, whether each
// passed the check of what its timed work made.
//
// A failed check goes through bench::fail, never State::SkipWithError:
// Google Benchmark leaves a skipped run without its statistics, and its
// aggregates over repetitions crash on a first repetition so marked.

#include <benchmark/benchmark.h>

#include <string_view>

namespace bench {

// Marks the run as failing its check, for the reason given, which its row
// shows; the run is timed and reported as usual. Call it from the timed
// loop or after it.
void fail(benchmark::State& state, std::string_view why);

// Ends the program with exit 1 and the reason given when a run cannot be
// timed at all (what it times could not be set up).
[[noreturn]] void abandon(std::string_view why);

// Initializes the library from the command line, runs the benchmarks it
// selects and shuts the library down: 0 when every run passed its check,
// 1 when one failed or an argument was not understood.
int run_checked(int argc, char** argv);

}  // namespace bench
