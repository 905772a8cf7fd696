#include "bench/checked_run.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench {
namespace {

// The label of a run that failed its check starts so.
constexpr std::string_view kFailed = "FAILED: ";

bool failed(const benchmark::BenchmarkReporter::Run& run) {
  return run.error_occurred || std::string_view(run.report_label).starts_with(kFailed);
}

// Passes everything on to the reporter the flags chose, noting the runs
// that failed their check and why.
class FailureNotingReporter : public benchmark::BenchmarkReporter {
 public:
  explicit FailureNotingReporter(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

  bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && failed(run))
        failures_.emplace(run.benchmark_name(), run.error_occurred ? run.error_message : run.report_label);
    shown_->ReportRuns(runs);
  }
  void Finalize() override { shown_->Finalize(); }

  // Each failed benchmark with the reason of its first failed run.
  const std::map<std::string, std::string>& failures() const { return failures_; }

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> shown_;
  std::map<std::string, std::string> failures_;
};

}  // namespace

void fail(benchmark::State& state, std::string_view why) {
  std::string label(kFailed);
  label += why;
  state.SetLabel(label);
}

void abandon(std::string_view why) {
  // Left at once: the library is mid-run and the program's statics hold
  // views that are not torn down half-built.
  std::cout.flush();
  std::cerr << why << '\n';
  std::cerr.flush();
  std::_Exit(1);
}

int run_checked(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FailureNotingReporter reporter(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const auto& [name, why] : reporter.failures()) std::cerr << name << ": " << why << '\n';
  return reporter.failures().empty() ? 0 : 1;
}

}  // namespace bench
