/*
 * Makes a named pipe and runs work that may get stuck on it in a second thread, first waiting for
 * the limit and then freeing the reader until the work ends.
 */
#include "tests/support/blocking_pipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <thread>

namespace test_support {

bool make_pipe(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

bool ends_within(std::chrono::milliseconds limit, const std::filesystem::path& pipe, const std::function<void()>& work) {
  std::future<void> done = std::async(std::launch::async, work);
  const bool in_time = done.wait_for(limit) == std::future_status::ready;
  while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    // With O_NONBLOCK this open fails at once while no reader is there, instead of blocking in
    // turn. When one waits, the open lets it go on and the close gives it the end of the input.
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
  }
  // Passes on an exception thrown by the work.
  done.get();
  return in_time;
}

}  // namespace test_support
