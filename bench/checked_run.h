#pragma once
// Runs the registered benchmarks and tells, by the exit code, whether each
// passed the check of what its timed work made. A check that fails reports
// through State::SkipWithError, which Google Benchmark shows but does not
// count against the program's exit.

namespace bench {

// Initializes the library from the command line, runs the benchmarks it
// selects and shuts the library down: 0 when every run passed its check,
// 1 when one failed or an argument was not understood.
int run_checked(int argc, char** argv);

}  // namespace bench
