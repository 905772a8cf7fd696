#include "figure2d/io/file_access.h"

#include "platform/files.h"
#include "platform/path_map.h"

std::optional<OpenedFile> open_for_reading(const char* path) {
  if (path == nullptr || *path == '\0') return std::nullopt;
  const auto host = platform::find_path(path);
  if (!host) return std::nullopt;
  const auto status = platform::file_status(*host);
  if (!status || status->is_directory) return std::nullopt;
  OpenedFile opened{FilePtr(std::fopen(host->c_str(), "rb")), status->size};
  if (!opened.file) return std::nullopt;
  return opened;
}

std::optional<std::filesystem::path> host_for_writing(const char* path) {
  if (path == nullptr || *path == '\0') return std::nullopt;
  return platform::writable_path(path);
}
