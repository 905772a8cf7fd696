#include "tests/platform/web/local_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>

extern char** environ;

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;

// Python takes about 1 s to listen here, and over 10 s at a load of 37 on
// 8 cores; a server that has said nothing after 120 s is stuck.
constexpr std::chrono::seconds kStartLimit{120};

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The port of the first line read from fd; 0 when the writer ends, writes
// something else, or says nothing by the deadline.
int read_port(int fd, Clock::time_point deadline) {
  std::string line;
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return 0;
    char bytes[64];
    const ssize_t got = ::read(fd, bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return 0;
    line.append(bytes, static_cast<std::size_t>(got));
  }
  int port = 0;
  const char* end = line.data() + line.find('\n');
  const auto [stop, error] = std::from_chars(line.data(), end, port);
  return error == std::errc() && stop == end && port > 0 && port < 65536 ? port : 0;
}

}  // namespace

LocalServer::LocalServer(const std::vector<std::string>& argv) {
  if (argv.empty()) return;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  Fd from_server(ends[0]);
  Fd to_test(ends[1]);

  std::vector<char*> raw;
  for (const auto& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
  raw.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_test.get(), 1);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return;
  pid_ = pid;
  to_test.reset();  // the server's end alone: its exit ends the read

  port_ = read_port(from_server.get(), Clock::now() + kStartLimit);
  if (port_ == 0) stop();
}

LocalServer::~LocalServer() { stop(); }

std::string LocalServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<std::string> LocalServer::static_files(const std::filesystem::path& folder) {
  return {"python3", KOBU_WEB_TEST_SERVER, "--files", folder.string()};
}

std::vector<std::string> LocalServer::misbehaving() { return {"python3", KOBU_WEB_TEST_SERVER}; }

void LocalServer::stop() {
  if (pid_ <= 0) return;
  // The server keeps nothing worth a clean end.
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

}  // namespace test_support
