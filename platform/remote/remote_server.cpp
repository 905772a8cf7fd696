#include "platform/remote/remote_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/session/private_temp.h"

namespace platform::remote {
namespace {

constexpr int kReceiveSeconds = 5;

bool fill_address(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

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
    const ssize_t sent = ::send(socket, at, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    at += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

void set_receive_timeout(int socket) {
  timeval limit{};
  limit.tv_sec = kReceiveSeconds;
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

}  // namespace

std::optional<unsigned> socket_peer_uid(int socket) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return std::nullopt;
  return credentials.uid;
}

std::string remote_socket_path() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    const std::string folder = std::string(runtime) + "/kobu";
    if (ensure_private_folder(folder)) return folder + "/remote";
  }
  const std::string temp = private_temp_folder();
  return temp.empty() ? std::string() : temp + "remote";
}

RemoteServer::RemoteServer(std::string path, Handler handler, PeerUidSource peer_uid)
    : path_(std::move(path)), handler_(std::move(handler)), peer_uid_(std::move(peer_uid)) {
  sockaddr_un address;
  if (!fill_address(path_, address)) return;
  if (::pipe2(stop_pipe_, O_CLOEXEC) != 0) return;
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return;
  // A socket left by an earlier run is replaced; anything else is kept.
  struct stat existing{};
  if (::lstat(path_.c_str(), &existing) == 0 && S_ISSOCK(existing.st_mode)) ::unlink(path_.c_str());
  if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(path_.c_str(), 0600) != 0 || ::listen(listener, 8) != 0) {
    ::close(listener);
    return;
  }
  listener_ = listener;
  thread_ = std::thread([this] { serve_all(); });
}

RemoteServer::~RemoteServer() {
  if (thread_.joinable()) {
    const char stop = 1;
    [[maybe_unused]] const ssize_t n = ::write(stop_pipe_[1], &stop, 1);
    thread_.join();
  }
  if (listener_ >= 0) {
    ::close(listener_);
    ::unlink(path_.c_str());
  }
  for (const int fd : stop_pipe_) {
    if (fd >= 0) ::close(fd);
  }
}

void RemoteServer::serve_all() {
  std::array<pollfd, 2> waits{{{listener_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}}};
  for (;;) {
    if (::poll(waits.data(), waits.size(), -1) < 0) continue;
    if (waits[1].revents != 0) return;
    if ((waits[0].revents & POLLIN) == 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    serve(connection);
    ::close(connection);
  }
}

void RemoteServer::serve(int connection) {
  const std::optional<unsigned> uid = peer_uid_(connection);
  if (!uid || *uid != ::getuid()) return;
  set_receive_timeout(connection);
  std::array<std::uint8_t, request_header_size> head{};
  if (!read_exact(connection, head.data(), head.size())) return;
  RequestHeader header;
  if (read_request_header(head, header) != FrameStatus::complete) return;
  Request request;
  request.number = header.number;
  request.text.resize(header.length);
  if (!read_exact(connection, request.text.data(), request.text.size())) return;
  const std::optional<Answer> answer = handler_(std::move(request));
  if (!answer) return;
  const auto frame = write_answer(*answer);
  write_all(connection, frame.data(), frame.size());
}

std::optional<Answer> send_remote_request(const std::string& path, std::int32_t number, std::string_view text) {
  sockaddr_un address;
  if (!fill_address(path, address)) return std::nullopt;
  const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0) return std::nullopt;
  std::optional<Answer> answer;
  const std::string frame = write_request(number, text);
  std::array<std::uint8_t, answer_size> reply{};
  if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      write_all(connection, frame.data(), frame.size()) && read_exact(connection, reply.data(), reply.size())) {
    answer = read_answer(reply);
  }
  ::close(connection);
  return answer;
}

}  // namespace platform::remote
