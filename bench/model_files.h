#pragma once
// Model files on disk for the benchmarks of File Open: a folder of them,
// removed with the object, and one open timed on a view of its own.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "bench/owned_view.h"
#include "xview/core/xview.h"

namespace bench {

class ModelFolder {
 public:
  explicit ModelFolder(std::string_view name)
      : root_(std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(root_);
  }
  ~ModelFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ModelFolder(const ModelFolder&) = delete;
  ModelFolder& operator=(const ModelFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path write(const std::filesystem::path& relative, const std::string& text) const {
    const std::filesystem::path path = root_ / relative;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

 private:
  std::filesystem::path root_;
};

// The wall seconds of File Open of the model in a new view; right tells
// whether the view opened it and `holds(view)` says it read it whole.
template <class Holds>
double open_seconds(const std::filesystem::path& model, Holds holds, bool& right) {
  OwnedView owned(320, 240);
  XView& view = owned.view;
  const auto start = std::chrono::steady_clock::now();
  const int opened = view.OpenModelFile(model.string().c_str(), 1);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  right = opened == 1 && holds(view);
  return seconds;
}

}  // namespace bench
