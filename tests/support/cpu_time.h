#pragma once
// Processor time of this process. Timing checks count it rather than the
// wall time: on a loaded machine the wall time is mostly the wait for a
// core, which says nothing of the work timed.

#include <ctime>

namespace test_support {

inline double process_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class CpuStopwatch {
 public:
  double seconds() const { return process_cpu_seconds() - start_; }

 private:
  double start_ = process_cpu_seconds();
};

}  // namespace test_support
