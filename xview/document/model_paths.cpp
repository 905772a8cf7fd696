// Paths inside a model: the stored and resolved forms of path fields, the
// resolution of model names to local files and the web cache.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/folder_ops.h"
#include "common/files/path_resolve.h"
#include "common/files/path_text.h"
#include "common/files/url_download.h"
#include "common/text/heap_string.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input_state.h"
#include "platform/key_poll.h"
#include "platform/path_map.h"
#include "platform/web/download.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

// A cached web file is used again up to three hours after it was written.
constexpr std::chrono::milliseconds kCacheLifetime{10'800'001};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return path_text::starts_with_nocase(text, prefix);
}

// A folder or file name of an address that may become a name in the cache:
// no step out, no drive, no separator of the host's or the stored form.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of(":\\") == std::string_view::npos;
}

// "/a/../b/./c/" -> the plain names in order.
std::vector<std::string> PlainNames(std::string_view folder) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= folder.size()) {
    std::size_t end = folder.find('/', start);
    if (end == std::string_view::npos) end = folder.size();
    const std::string_view name = folder.substr(start, end - start);
    if (IsPlainName(name)) names.emplace_back(name);
    start = end + 1;
  }
  return names;
}

// True when the path, taken by its names alone, lies below the folder.
bool LiesInside(const std::string& path, const char* folder) {
  const std::filesystem::path inner = std::filesystem::path(path_text::to_slashes(path)).lexically_normal();
  const std::filesystem::path outer = std::filesystem::path(path_text::to_slashes(folder)).lexically_normal();
  const std::filesystem::path relative = inner.lexically_relative(outer);
  return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

}  // namespace

std::string XView::TrunkFileFolder(const XTrunk* trunk) const {
  for (const XTrunk* up = trunk != nullptr ? trunk->parent : nullptr; up != nullptr && up != root; up = up->parent)
    if (up->IsRefer() != 0) return FileFolder(up);
  return model_folder;
}

std::string XView::TrunkLineFolder(const XTrunk* trunk) const {
  const XTrunk* holder = LineHolder(trunk);
  return holder != nullptr && holder != root ? FileFolder(holder) : std::string(model_folder);
}

std::string XView::FileFolder(const XTrunk* file) const {
  const char* path = file->head_record().frefer;
  std::vector<char> folder(static_cast<std::size_t>(str_length(path)) + 2, '\0');
  path_folder_of(path, folder.data());
  return folder.data();
}

char* XView::AbsoluteAttributePath(char* old, const char* path, const XTrunk* trunk) {
  // Every reference a trunk takes goes through here.
  ForgetReferHolders();
  return MadeAbsolute(old, path, trunk, &XView::TrunkFileFolder);
}

char* XView::RelativeAttributePath(char* old, const char* path, const XTrunk* trunk) {
  return MadeRelative(old, path, trunk, &XView::TrunkFileFolder);
}

// A reference read from a line before its trunk hangs anywhere is read
// against the folder of the file being read, which holds the line.
char* XView::AbsoluteReferencePath(char* old, const char* path, const XTrunk* trunk) {
  ForgetReferHolders();
  return MadeAbsolute(old, path, trunk, &XView::TrunkLineFolder);
}

char* XView::RelativeReferencePath(char* old, const char* path, const XTrunk* trunk) {
  return MadeRelative(old, path, trunk, &XView::TrunkLineFolder);
}

char* XView::MadeAbsolute(char* old, const char* path, const XTrunk* trunk, FolderRule folder) const {
  if (path == nullptr || *path == '\0') return str_set(old, nullptr);
  if (trunk == nullptr) return str_set(old, path);
  return str_set(old, path_absolute((this->*folder)(trunk), path).c_str());
}

char* XView::MadeRelative(char* old, const char* path, const XTrunk* trunk, FolderRule folder) const {
  if (path == nullptr || *path == '\0') return str_set(old, nullptr);
  if (trunk == nullptr || relative_path_mode != 1) return str_set(old, path);
  const std::string out = path_relative((this->*folder)(trunk), path);
  // The folder itself has no relative form, and an empty path would name
  // no reference at all.
  return str_set(old, !out.empty() ? out.c_str() : path);
}

int XView::ResolveModelPath(const char* path, std::string& resolved, std::string* copy, int /*flag*/) {
  const std::string absolute = path_absolute(open_folder, path != nullptr ? path : "");
  if (copy != nullptr) *copy = absolute;
  // path_absolute reads every "file:" name that holds a path as that path:
  // one still standing names no file.
  if (StartsWithNoCase(absolute, "file:")) {
    resolved.clear();
    return 0;
  }
  FetchModelPath(absolute.c_str(), resolved, 0);
  return !resolved.empty() && FindReadFile(resolved).has_value() ? 1 : 0;
}

int XView::FetchModelPath(const char* name, std::string& local, int /*flag*/) {
  const std::string_view text = name != nullptr ? name : "";
  if (StartsWithNoCase(text, "http:") || StartsWithNoCase(text, "https:")) {
    DownloadToCache(path_text::to_slashes(text).c_str(), local, 0);
    return 1;
  }
  if (StartsWithNoCase(text, "file:")) {
    local = text.size() > 7 ? std::string(text.substr(7)) : std::string();
    return 2;
  }
  local = std::string(text);
  return 3;
}

int XView::DownloadToCache(const char* address, std::string& local, int /*flag*/) {
  local.clear();
  if (address == nullptr || !platform::is_web_address(address) || work_folder[0] == '\0') return 0;
  const std::size_t length = static_cast<std::size_t>(str_length(address)) + 1;
  std::vector<char> site(length, '\0'), folder(length, '\0'), name(length, '\0'), ext(length, '\0'), query(length, '\0');
  url_split_path(address, site.data(), folder.data(), name.data(), ext.data(), query.data());
  // The host (with its port) keeps the files of different sites apart.
  const std::string_view scheme_and_host = site.data();
  const std::size_t host_start = scheme_and_host.find("//");
  std::string host(host_start == std::string_view::npos ? scheme_and_host : scheme_and_host.substr(host_start + 2));
  for (char& c : host)
    if (c == ':') c = '_';
  const std::string file = std::string(name.data()) + ext.data();
  if (!IsPlainName(host) || !IsPlainName(file)) return 0;

  std::string cache_folder = work_folder;
  path_text::add_backslash(cache_folder);
  cache_folder += host + "\\";
  for (const std::string& part : PlainNames(folder.data())) cache_folder += part + "\\";
  const std::string cache_name = cache_folder + file;
  if (!LiesInside(cache_name, work_folder)) return 0;
  path_create_folders(cache_folder.c_str());
  local = cache_name;

  if (const auto host_path = platform::find_path(cache_name)) {
    const auto status = platform::file_status(*host_path);
    if (status && !status->is_directory && platform::clock().now() - status->modified < kCacheLifetime) return 1;
  }
  if (read_session.depth > 0 && read_session.downloads_cancelled) {
    read_session.unfetched.push_back(address);
    return 0;
  }
  // Esc gives up this download and every later one of the read.
  const auto escape = [this] {
    platform::poll_keys();
    if (!platform::key_down(platform::kVkEscape)) return false;
    if (read_session.depth > 0) read_session.downloads_cancelled = true;
    return true;
  };
  const int fetched = url_download_file(address, cache_name.c_str(), escape);
  // The download made folders, and may have left a file even where it failed.
  ForgetFilesNotFound();
  if (fetched == 0 && read_session.depth > 0) read_session.unfetched.push_back(address);
  return fetched;
}
