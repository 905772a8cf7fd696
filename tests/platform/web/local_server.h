#pragma once
// A web server process that a test starts on 127.0.0.1 and stops when the
// object goes.

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

class LocalServer {
 public:
  // argv of a server that listens on a port of its choosing and, once it
  // listens, writes that port as a line to its standard output. The
  // object waits for that line, or for the server's end.
  explicit LocalServer(const std::vector<std::string>& argv);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  bool running() const { return pid_ > 0; }
  int port() const { return port_; }
  std::string url(std::string_view path) const;

  // The files of folder, as `python3 -m http.server` serves them.
  static std::vector<std::string> static_files(const std::filesystem::path& folder);
  // The misbehaving server kept beside these tests.
  static std::vector<std::string> misbehaving();

 private:
  void stop();

  int pid_ = -1;
  int port_ = 0;
};

}  // namespace test_support
