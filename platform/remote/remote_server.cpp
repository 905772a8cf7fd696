/*
 * Serves remote requests on a Unix socket from one thread, and holds the client call that talks to
 * it. The constructor claims the socket path under a lock file and starts the thread only when
 * every step worked. The thread polls the listener, a stop pipe and the connections still sending;
 * a whole request goes to the handler, and its answer, if there is one, is written before the
 * connection is closed. The destructor wakes the thread through the pipe, joins it and then
 * removes the socket file if it is still the one made here.
 */
#include "platform/remote/remote_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/session/private_temp.h"

namespace platform::remote {
namespace {

// A request must arrive whole within this time of its connection; a
// client that sends slowly is dropped then, and never holds others out.
constexpr std::chrono::milliseconds kRequestDeadline{5'000};
// Connections still sending their request; beyond this the oldest goes.
constexpr std::size_t kMaxPending = 16;

bool fill_address(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The path must fit with its terminating zero: where sun_path has 108 bytes, 107 characters is
  // the longest accepted.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A stream may hand over fewer bytes than asked for, so this loops until size is reached. An end
// of stream before that counts as failure, as does an error.
bool read_exact(int socket, void* data, std::size_t size) {
  auto* at = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::recv(socket, at, size, 0);
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool write_all(int socket, const void* data, std::size_t size) {
  const auto* at = static_cast<const char*>(data);
  while (size > 0) {
    // MSG_NOSIGNAL makes a peer that has gone an error return instead of a SIGPIPE that would end
    // the process.
    const ssize_t sent = ::send(socket, at, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    at += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// True when a server accepts connections at the address. A full backlog
// still means a live server.
bool someone_answers(const sockaddr_un& address) {
  const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (probe < 0) return false;
  // Non-blocking, so a full backlog reports EAGAIN instead of waiting. errno is read before close
  // can change it.
  const bool answers = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
                       errno == EAGAIN || errno == EINPROGRESS;
  ::close(probe);
  return answers;
}

// Held while a server looks at, makes or removes the socket, so that two
// programs starting or quitting together never take each other's socket
// between the look and the act. Without the lock file the steps still run.
class SetupLock {
 public:
  // The lock belongs to the open descriptor, so closing it in the destructor releases it.
  // O_NOFOLLOW refuses a lock file that is a link, and a wait broken by a signal is taken up
  // again.
  explicit SetupLock(const std::string& socket_path)
      : fd_(::open((socket_path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    if (fd_ >= 0) {
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~SetupLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  SetupLock(const SetupLock&) = delete;
  SetupLock& operator=(const SetupLock&) = delete;

 private:
  int fd_;
};

}  // namespace

std::optional<unsigned> socket_peer_uid(int socket) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return std::nullopt;
  return credentials.uid;
}

std::string remote_socket_path() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Only an absolute path is used; otherwise, or when the folder fails its check, the temporary
  // folder is tried.
  if (runtime != nullptr && runtime[0] == '/') {
    const std::string folder = std::string(runtime) + "/kobu";
    if (ensure_private_folder(folder)) return folder + "/remote";
  }
  const std::string temp = private_temp_folder();
  // The temporary folder already ends in "/", so the name follows directly.
  return temp.empty() ? std::string() : temp + "remote";
}

// Every early return leaves listener_ at -1, so listening() answers false and no thread runs; the
// destructor still closes the pipe if it was made.
RemoteServer::RemoteServer(std::string path, Handler handler, PeerUidSource peer_uid)
    : path_(std::move(path)), handler_(std::move(handler)), peer_uid_(std::move(peer_uid)) {
  sockaddr_un address;
  if (!fill_address(path_, address)) return;
  if (::pipe2(stop_pipe_, O_CLOEXEC) != 0) return;
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return;
  // Held until the constructor returns, covering the probe, the removal and the second bind as one
  // step.
  const SetupLock lock(path_);
  const auto bind_here = [&] {
    return ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  };
  bool bound = bind_here();
  if (!bound && errno == EADDRINUSE) {
    // A socket left by an earlier run is replaced; a live one is another
    // program's, and anything that is no socket is kept.
    struct stat existing{};
    if (someone_answers(address)) {
      other_serves_ = true;
    } else if (::lstat(path_.c_str(), &existing) == 0 && S_ISSOCK(existing.st_mode) && ::unlink(path_.c_str()) == 0) {
      bound = bind_here();
    }
  }
  struct stat made{};
  // The mode is narrowed before listen: until then no connection is accepted, so none can come in
  // under wider permissions.
  if (!bound || ::lstat(path_.c_str(), &made) != 0 || ::chmod(path_.c_str(), 0600) != 0 || ::listen(listener, 8) != 0) {
    // Only a path bound here is removed; after a failed bind the file there is someone else's.
    if (bound) ::unlink(path_.c_str());
    ::close(listener);
    return;
  }
  // Device and inode identify the socket file itself, which the path alone cannot do once another
  // program has replaced it.
  made_device_ = made.st_dev;
  made_inode_ = made.st_ino;
  listener_ = listener;
  // Started last, because the thread reads listener_, the pipe and the handler without a lock.
  thread_ = std::thread([this] { serve_all(); });
}

RemoteServer::~RemoteServer() {
  if (thread_.joinable()) {
    const char stop = 1;
    [[maybe_unused]] const ssize_t n = ::write(stop_pipe_[1], &stop, 1);
    // The join waits for a handler still running, so the members it uses outlive it.
    thread_.join();
  }
  if (listener_ >= 0) {
    const SetupLock lock(path_);
    // The path may meanwhile name another program's socket: that one stays.
    struct stat now{};
    if (::lstat(path_.c_str(), &now) == 0 && now.st_dev == made_device_ && now.st_ino == made_inode_)
      ::unlink(path_.c_str());
    ::close(listener_);
  }
  for (const int fd : stop_pipe_) {
    if (fd >= 0) ::close(fd);
  }
}

// Connections are read side by side as their bytes come, each until its
// deadline; a complete request is handled at once.
void RemoteServer::serve_all() {
  using Clock = std::chrono::steady_clock;
  std::vector<Pending> pending;
  std::vector<pollfd> waits;
  for (;;) {
    // The listener is entry 0 and the stop pipe entry 1, so pending[i] is at i + 2; the loop below
    // relies on that order.
    waits.assign({{listener_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}});
    Clock::time_point first_deadline = Clock::time_point::max();
    for (const Pending& p : pending) {
      waits.push_back({p.socket, POLLIN, 0});
      first_deadline = std::min(first_deadline, p.deadline);
    }
    // With nothing pending the wait has no limit; otherwise it ends at the nearest deadline.
    int timeout = -1;
    if (!pending.empty()) {
      // Rounded up: with 0.4 ms left the wait is 1 ms, where rounding down would give 0 and spin
      // until the deadline. A deadline already past is clamped to 0, since a negative value would
      // wait without end.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(first_deadline - Clock::now());
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    // An interrupted poll leaves nothing to act on, so the list is built again and the timeout
    // worked out anew.
    if (::poll(waits.data(), waits.size(), timeout) < 0) continue;
    if (waits[1].revents != 0) break;
    const Clock::time_point now = Clock::now();
    // Keeps connections that are neither finished nor out of time.
    std::vector<Pending> still;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      Pending& p = pending[i];
      // Bytes that have come are read before the deadline is looked at, so a request completed at
      // the last moment is still answered.
      const bool open = (waits[i + 2].revents == 0 || receive(p)) && now < p.deadline;
      if (open) {
        still.push_back(std::move(p));
      } else {
        ::close(p.socket);
      }
    }
    pending = std::move(still);
    // Accepting comes after the loop, as a new connection has no entry in waits yet; it is polled
    // on the next round.
    if ((waits[0].revents & POLLIN) != 0) accept_one(pending, now + kRequestDeadline);
  }
  for (const Pending& p : pending) ::close(p.socket);
}

void RemoteServer::accept_one(std::vector<Pending>& pending, std::chrono::steady_clock::time_point deadline) {
  const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (connection < 0) return;
  const std::optional<unsigned> uid = peer_uid_(connection);
  // An unknown user id is refused just like a foreign one.
  if (!uid || *uid != ::getuid()) {
    ::close(connection);
    return;
  }
  // Connections are appended as they arrive and the survivors keep their order, so the front one
  // is the oldest.
  if (pending.size() >= kMaxPending) {
    ::close(pending.front().socket);
    pending.erase(pending.begin());
  }
  pending.push_back({connection, {}, deadline});
}

// Reads the header first and then just the rest of the frame: a text of 5 bytes raises wanted from
// 8 to 13. Partial bytes stay in p.bytes, so the next call goes on where this one stopped.
bool RemoteServer::receive(Pending& p) {
  std::size_t wanted = request_header_size;
  RequestHeader header;
  for (;;) {
    if (p.bytes.size() >= request_header_size) {
      // Checked before wanted grows, so the buffer is never enlarged for a refused length.
      if (read_request_header(p.bytes, header) == FrameStatus::oversized) return false;
      wanted = request_header_size + header.length;
    }
    if (p.bytes.size() >= wanted) break;
    const std::size_t have = p.bytes.size();
    p.bytes.resize(wanted);
    const ssize_t got = ::recv(p.socket, p.bytes.data() + have, wanted - have, MSG_DONTWAIT);
    // Saved at once, since the resize below may change errno. That resize trims the buffer to the
    // bytes received; on an error got is negative and nothing is added.
    const int error = errno;
    p.bytes.resize(have + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0 && error == EINTR) continue;
    // No more bytes for now: the connection stays pending. A result of 0 below means the peer
    // closed before its frame was whole.
    if (got < 0 && (error == EAGAIN || error == EWOULDBLOCK)) return true;
    if (got <= 0) return false;
  }
  Request request;
  if (read_request(p.bytes, request) != FrameStatus::complete) return false;
  const std::optional<Answer> answer = handler_(std::move(request));
  if (answer) {
    const auto frame = write_answer(*answer);
    write_all(p.socket, frame.data(), frame.size());
  }
  // False after an answer too, so the caller closes the socket and each connection serves one
  // request.
  return false;
}

std::optional<Answer> send_remote_request(const std::string& path, std::int32_t number, std::string_view text) {
  sockaddr_un address;
  if (!fill_address(path, address)) return std::nullopt;
  const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0) return std::nullopt;
  std::optional<Answer> answer;
  const std::string frame = write_request(number, text);
  std::array<std::uint8_t, answer_size> reply{};
  // The steps stop at the first failure, and the answer is set only when all its bytes came. The
  // socket blocks, so this waits as long as the server keeps the connection open.
  if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      write_all(connection, frame.data(), frame.size()) && read_exact(connection, reply.data(), reply.size())) {
    answer = read_answer(reply);
  }
  ::close(connection);
  return answer;
}

}  // namespace platform::remote
