#include "bench/checked_run.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bench {
namespace {

// Passes everything on to the reporter the flags chose, noting the runs
// that failed their check.
class FailureNotingReporter : public benchmark::BenchmarkReporter {
 public:
  explicit FailureNotingReporter(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

  bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) failed_.insert(run.benchmark_name());
    shown_->ReportRuns(runs);
  }
  void Finalize() override { shown_->Finalize(); }

  const std::set<std::string>& failed() const { return failed_; }

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> shown_;
  std::set<std::string> failed_;
};

}  // namespace

int run_checked(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FailureNotingReporter reporter(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const std::string& name : reporter.failed()) std::cerr << name << ": failed its check\n";
  return reporter.failed().empty() ? 0 : 1;
}

}  // namespace bench
