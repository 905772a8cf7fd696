#include "platform/files.h"

#include "platform/name_match.h"
#include "platform/path_map.h"
#include "platform/sjis.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::optional<FileStatus> file_status(const fs::path& host) {
  std::error_code ec;
  const fs::file_status st = fs::status(host, ec);
  if (ec || st.type() == fs::file_type::not_found) return std::nullopt;
  FileStatus out;
  out.is_directory = fs::is_directory(st);
  if (!out.is_directory) {
    out.size = fs::file_size(host, ec);
    if (ec) return std::nullopt;
  }
  const auto written = fs::last_write_time(host, ec);
  if (ec) return std::nullopt;
  out.modified = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(written));
  return out;
}

std::optional<std::string> read_file(const fs::path& host, std::uint64_t max_bytes) {
  std::ifstream in(host, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::uint64_t>(size) > max_bytes) return std::nullopt;
  in.seekg(0, std::ios::beg);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (size > 0 && !in.read(bytes.data(), size)) return std::nullopt;
  return bytes;
}

std::vector<FolderEntry> list_folder(const fs::path& folder, std::string_view pattern) {
  std::vector<FolderEntry> out;
  const std::string utf8_pattern = cp932_to_utf8(pattern);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!wildcard_match(utf8_pattern, name)) continue;
    const auto status = file_status(entry.path());
    if (!status) continue;
    out.push_back({utf8_to_cp932(name), entry.path(), *status});
  }
  std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return out;
}

std::vector<FolderEntry> list_matching(std::string_view stored_pattern, const fs::path& base) {
  // The pattern is the text after the last separator that is not the
  // second byte of a two-byte character.
  std::size_t cut = std::string_view::npos;
  for (std::size_t i = 0; i < stored_pattern.size(); i += sjis_char_length(stored_pattern, i)) {
    const char c = stored_pattern[i];
    if (sjis_char_length(stored_pattern, i) == 1 && (c == '\\' || c == '/')) cut = i;
  }
  if (cut == std::string_view::npos) return list_folder(base, stored_pattern);
  const std::string_view folder = stored_pattern.substr(0, cut + 1);
  const auto host = path_map().find_existing(folder, base);
  if (!host) return {};
  return list_folder(*host, stored_pattern.substr(cut + 1));
}

}  // namespace platform
