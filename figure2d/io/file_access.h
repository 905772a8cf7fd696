#pragma once
// Opening figure files named by stored paths (Shift-JIS, Windows
// separators) for binary reading, with their size.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

struct OpenedFile {
  FilePtr file;
  std::uint64_t size = 0;
};

// The file opened for binary reading, or nothing.
std::optional<OpenedFile> open_for_reading(const char* path);
// A figure file of a header and columns of slots, opened for reading into
// the store from slot start (which must lie inside it): its slot count,
// bounded so that the store can grow to hold them. Nothing when the file
// cannot be opened or holds no whole slot.
struct SlotFile {
  FilePtr file;
  int slots = 0;
};
std::optional<SlotFile> open_slot_file(const char* path, int start, int store_top, std::uint64_t header_bytes,
                                       std::uint64_t slot_bytes);
// The host path a write of the stored path goes to, or nothing.
std::optional<std::filesystem::path> host_for_writing(const char* path);
// Reads count bytes; false when fewer were there.
inline bool read_exact(std::FILE* file, void* out, std::size_t count) {
  return count == 0 || std::fread(out, 1, count, file) == count;
}
