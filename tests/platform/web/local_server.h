#pragma once
// A web server process that a test starts on 127.0.0.1 with a free port
// and stops when the object goes.

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

class LocalServer {
 public:
  // argv with "{port}" standing for the port chosen; the server must
  // accept connections within a few seconds.
  explicit LocalServer(std::vector<std::string> argv);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  bool running() const { return pid_ > 0; }
  int port() const { return port_; }
  std::string url(std::string_view path) const;

  // `python3 -m http.server` serving folder.
  static std::vector<std::string> static_files(const std::filesystem::path& folder);
  // The misbehaving server kept beside these tests.
  static std::vector<std::string> misbehaving();

 private:
  bool start(const std::vector<std::string>& argv);
  void stop();

  int pid_ = -1;
  int port_ = 0;
};

}  // namespace test_support
