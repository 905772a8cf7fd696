#pragma once
// The remote-control socket: a local stream socket in a folder only the
// user can enter. Each connection carries one request frame and gets one
// answer frame. Peers of another user are dropped before anything is
// read; an oversized frame is refused without reading its text; a request
// not complete within a few seconds of its connection is dropped, and a
// slow one never delays the others. One program per socket: a server
// that finds another one answering there serves none, and each removes
// only the socket it made itself.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/remote/remote_frame.h"

namespace platform::remote {

// The user id of a connected peer, or nothing when it cannot be told.
using PeerUidSource = std::function<std::optional<unsigned>(int socket)>;
std::optional<unsigned> socket_peer_uid(int socket);

// "$XDG_RUNTIME_DIR/kobu/remote" (the folder made 0700 and checked), else
// "remote" in the private temporary folder; empty when neither is safe.
std::string remote_socket_path();

class RemoteServer {
 public:
  // Runs the handler on the server's thread for every accepted request;
  // nothing from the handler closes the connection without an answer.
  using Handler = std::function<std::optional<Answer>(Request)>;
  RemoteServer(std::string path, Handler handler, PeerUidSource peer_uid = socket_peer_uid);
  ~RemoteServer();
  RemoteServer(const RemoteServer&) = delete;
  RemoteServer& operator=(const RemoteServer&) = delete;

  bool listening() const { return listener_ >= 0; }
  // Another server answers on the path; this one does not listen.
  bool other_serves() const { return other_serves_; }
  const std::string& path() const { return path_; }

 private:
  struct Pending {
    int socket = -1;
    std::vector<std::uint8_t> bytes;
    std::chrono::steady_clock::time_point deadline;
  };
  void serve_all();
  void accept_one(std::vector<Pending>& pending, std::chrono::steady_clock::time_point deadline);
  // Reads what has come; false when the connection is done with (answered,
  // refused or broken).
  bool receive(Pending& p);

  std::string path_;
  Handler handler_;
  PeerUidSource peer_uid_;
  int listener_ = -1;
  bool other_serves_ = false;
  // The socket file this server made, told apart from a later one's.
  dev_t made_device_ = 0;
  ino_t made_inode_ = 0;
  int stop_pipe_[2] = {-1, -1};
  std::thread thread_;
};

// The client side: sends one request and waits for its answer; nothing
// when the server refused or closed the connection.
std::optional<Answer> send_remote_request(const std::string& path, std::int32_t number, std::string_view text);

}  // namespace platform::remote
