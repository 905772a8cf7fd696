/*
 * Answers questions about files by name: presence, folder or not, size, age, write stamp and kind.
 * Names are first mapped to a host path, and a name that is empty or cannot be mapped yields the
 * same zero-like answer as a missing file. Callers that must tell a missing file from an empty or
 * brand-new one need to ask for presence separately.
 */
#include "common/files/file_query.h"

#include "common/files/calendar.h"
#include "common/files/path_text.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/path_map.h"

#include <array>
#include <chrono>
#include <optional>
#include <string_view>

namespace {

std::optional<platform::FileStatus> status_of(const char* name) {
  if (!name || !*name) return std::nullopt;
  const auto host = platform::find_path(name);
  if (!host) return std::nullopt;
  return platform::file_status(*host);
}

// 1601-01-01 to 1970-01-01 in 100-nanosecond units.
constexpr std::int64_t kFileTimeEpochOffset = 116'444'736'000'000'000;

}  // namespace

int file_exists(const char* name) {
  if (!name || !*name) return 0;
  // Web names count as present without any lookup. The colon is part of the prefix, so "https:"
  // names do not match and are looked up as files.
  if (path_text::starts_with_nocase(name, "http:")) return 1;
  return platform::find_path(name) ? 1 : 0;
}

int path_is_folder(const char* path) {
  const auto st = status_of(path);
  return st && st->is_directory ? 1 : 0;
}

int path_names_folder(const char* path) {
  if (!path || !*path) return 0;
  const path_text::Parts parts = path_text::split(path);
  // A path with no file name part is taken as a folder from its text alone, whether or not it
  // exists.
  if (parts.stem.empty() && parts.ext.empty()) return 1;
  return path_is_folder(path);
}

std::int64_t file_size(const char* name) {
  const auto st = status_of(name);
  return st && !st->is_directory ? static_cast<std::int64_t>(st->size) : 0;
}

namespace {

// Both times are compared as local calendar fields, so a shift of the local clock between them
// enters the age. A file dated in the future gives a negative age.
std::int64_t age_ms(const std::optional<platform::FileStatus>& st) {
  if (!st) return 0;
  const platform::LocalTime written = platform::to_local_time(st->modified);
  const platform::LocalTime now = platform::local_time_now();
  return static_cast<std::int64_t>(systime_diff_ms(&written, &now));
}

}  // namespace

std::int64_t file_age_ms(const char* name) { return age_ms(status_of(name)); }

// Same as file_age_ms except that the status comes from link_status instead of file_status.
std::int64_t entry_age_ms(const char* name) {
  const auto host = name != nullptr && *name != '\0' ? platform::find_path(name) : std::nullopt;
  return age_ms(host ? platform::link_status(*host) : std::nullopt);
}

std::uint32_t file_write_stamp(const char* name) {
  const auto st = status_of(name);
  if (!st) return 0;
  using ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  const std::int64_t since_1601 =
      std::chrono::duration_cast<ticks>(st->modified.time_since_epoch()).count() + kFileTimeEpochOffset;
  // Only the low 32 bits are kept. They repeat about every 429 seconds, so stamps can be compared
  // for equality but not for order.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(since_1601));
}

// Known extensions decide the kind without checking that the file exists. Only an unknown or
// absent extension leads to a lookup, and whatever is found then counts as a model.
int file_kind_by_ext(const char* path) {
  if (!path) return kFileKindNone;
  static constexpr std::array<std::string_view, 5> kImages = {".bmp", ".jpg", ".jpeg", ".gif", ".png"};
  static constexpr std::array<std::string_view, 8> kFigures = {".mpw", ".mpp", ".mpx", ".mpz",
                                                               ".dwg", ".dxf", ".jww", ".jwc"};
  const std::string ext = path_text::split(path).ext;
  if (path_text::equal_nocase(ext, ".fig")) return kFileKindModel;
  for (const auto e : kImages) {
    if (path_text::equal_nocase(ext, e)) return kFileKindImage;
  }
  for (const auto e : kFigures) {
    if (path_text::equal_nocase(ext, e)) return kFileKindFigure;
  }
  return file_exists(path) ? kFileKindModel : kFileKindNone;
}
