#pragma once
// Stored paths ("..\\parts\\a.fig", "C:\\data\\x.fig", "\\\\srv\\share\\y.fig",
// "file:///C:/x.fig") stay as written in the program's text (Shift-JIS).
// They become host paths only where the file system is touched:
// separators become "/", names become host names (UTF-8, with bytes that
// Shift-JIS cannot hold carried back; host_name.h), "." and ".." fold
// lexically, each name is looked up without regard to case when the exact one is
// missing, and drive letters and UNC roots go through a table. A root with
// no entry in the table finds nothing.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

class PathMap {
 public:
  void map_drive(char letter, std::filesystem::path host_root);
  // share is "server\\share" or "\\\\server\\share" (Shift-JIS).
  void map_unc(std::string_view share, std::filesystem::path host_root);
  void clear();

  // The host path of an existing file or folder, or nothing. Relative
  // stored paths are taken against base (a host folder).
  std::optional<std::filesystem::path> find_existing(std::string_view stored,
                                                     const std::filesystem::path& base) const;

  // The host path to create or overwrite: every folder must exist (found
  // without regard to case); the last name keeps an existing entry's case
  // and is otherwise used as written. Without one, `why` (when given) says
  // what stood in the way: a folder missing, a file where a folder should
  // be, a folder that cannot be looked into.
  std::optional<std::filesystem::path> for_writing(std::string_view stored, const std::filesystem::path& base,
                                                   std::error_code* why = nullptr) const;

  // The host path the stored path names whether it exists or not: the
  // leading names that exist as found, the rest as written; nothing only
  // for a root with no entry in the table.
  std::optional<std::filesystem::path> host_form(std::string_view stored, const std::filesystem::path& base) const;

  // The stored path that names a host file or folder: the table read
  // backwards, so that a file below a mapped folder is named by its share
  // ("\\\\srv\\share\\m\\a.fig") or drive ("S:\\a.fig"), and any other by
  // the host path rooted without a drive ("\\home\\me\\a.fig"); Shift-JIS
  // with "\\" separators. Where folders of the table hold one another the
  // deepest wins; where two entries name one folder a share wins over a
  // drive (a share names the place on every machine, a letter on one),
  // shares in the order of their names, drives of their letters. A folder
  // that is the host's root ("Z=/") is never used backwards.
  std::string stored_form(const std::filesystem::path& host) const;

 private:
  struct Split {
    std::filesystem::path root;       // existing host folder to start from
    std::vector<std::string> names;   // UTF-8 names below it, ".." folded
  };
  std::optional<Split> split(std::string_view stored, const std::filesystem::path& base) const;

  mutable std::mutex mutex_;
  std::map<char, std::filesystem::path> drives_;
  struct Share {
    std::filesystem::path root;
    std::string stored;  // "\\\\server\\share" as the table was given it
  };
  std::map<std::string, Share> shares_;  // by lower-case "server\\share" in UTF-8
};

// The process-wide table, filled from the settings at start.
PathMap& path_map();

// Host path of an existing stored path against the current folder.
std::optional<std::filesystem::path> find_path(std::string_view stored);
std::optional<std::filesystem::path> find_path(std::string_view stored, const std::filesystem::path& base);

// Host path to write a stored path to, against the current folder; `why`
// as for PathMap::for_writing.
std::optional<std::filesystem::path> writable_path(std::string_view stored, std::error_code* why = nullptr);

// The host form of a stored path against the current folder.
std::optional<std::filesystem::path> host_form(std::string_view stored);

// The stored path by which models name a host file: PathMap::stored_form
// of the process-wide table.
std::string stored_place(const std::filesystem::path& host);

// Host file name to Shift-JIS text for the program's own use; any bytes
// of the name come back through find_path.
std::string host_to_stored(const std::filesystem::path& host);

}  // namespace platform
