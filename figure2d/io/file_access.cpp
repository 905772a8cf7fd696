/*
 * Turns stored paths into host paths and opens the files behind them, with a size limit. The slot
 * variant also derives the slot count from the file size, so readers know how far to grow the
 * store before reading.
 */
#include "figure2d/io/file_access.h"

#include "figure2d/core/figure_store.h"
#include "platform/files.h"
#include "platform/path_map.h"

namespace {

// Far beyond any figure; a larger name is no figure file.
constexpr std::uint64_t kFigureFileMax = std::uint64_t{1} << 30;

}  // namespace

std::optional<OpenedFile> open_for_reading(const char* path) {
  if (path == nullptr || *path == '\0') return std::nullopt;
  const auto host = platform::find_path(path);
  if (!host) return std::nullopt;
  OpenedFile opened;
  opened.file.reset(platform::open_regular_file(*host, kFigureFileMax, &opened.size));
  if (!opened.file) return std::nullopt;
  return opened;
}

std::optional<std::filesystem::path> host_for_writing(const char* path) {
  if (path == nullptr || *path == '\0') return std::nullopt;
  return platform::writable_path(path);
}

std::optional<SlotFile> open_slot_file(const char* path, int start, int store_top, std::uint64_t header_bytes,
                                       std::uint64_t slot_bytes) {
  if (start < 0 || start > store_top) return std::nullopt;
  auto opened = open_for_reading(path);
  if (!opened || opened->size < header_bytes + slot_bytes) return std::nullopt;
  // Leftover bytes that fill no whole slot are dropped by the division.
  const std::uint64_t slots = (opened->size - header_bytes) / slot_bytes;
  // Checked in 64 bits before the cast to int; it leaves room for start, the slots and one grow
  // step.
  if (slots > static_cast<std::uint64_t>(kMaxCapacity - kGrowStep - start)) return std::nullopt;
  return SlotFile{std::move(opened->file), static_cast<int>(slots)};
}
