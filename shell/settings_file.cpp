/*
 * Loads the settings into an ini table when the object is made and writes that table back on
 * request. The constructor gives the table its list of whole keys, reads the file, then reports
 * the lines held back. Write makes the settings folder if needed, points the shared section table
 * at the user's path, and tells standard error of refused entries and of failure.
 */
#include "shell/settings_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/text_codec.h"
#include "shell/program_paths.h"
#include "shell/recent_files.h"

namespace {

std::vector<IniWholeKey> whole_keys() {
  std::vector<IniWholeKey> keys = {{"settei", "m_project_epath"},
                                   {"settei", "m_avi_bmp_path"},
                                   {"settei", "m_avi_folder"},
                                   {"light-window", "last_light_path"},
                                   {"winlayout", "m_winlayout_last_file"},
                                   {"drives", ""}};
  // The numbering starts at 1 and includes the capacity, so a capacity of 4 would give file1 to
  // file4.
  for (int n = 1; n <= RecentFiles::kCapacity; ++n) keys.push_back({"Recent File List", "file" + std::to_string(n)});
  return keys;
}

// Each file and line once a run: the file is read again at every close of
// a tool window.
void report_held_back_lines(const std::string& path, const std::vector<int>& lines) {
  static std::set<std::pair<std::string, int>> told;
  for (const int line : lines) {
    // The path is part of the entry, so the same line number in another file is still reported.
    if (!told.insert({path, line}).second) continue;
    std::fprintf(stderr, "kobu: %s line %d holds a zero byte: it is not taken as a setting and is kept as it was\n",
                 platform::cp932_to_utf8(path).c_str(), line);
  }
}

}  // namespace

SettingsFile::SettingsFile() {
  static const std::vector<IniWholeKey> whole = whole_keys();
  // Set before Read, so that the list is already in place when the lines are taken apart.
  ini.whole_keys = whole;
  const std::string path = program_paths().settings_read_path();
  ini.Read(path.c_str());
  report_held_back_lines(path, ini.held_back_lines());
}

bool SettingsFile::Write() {
  const ProgramPaths& paths = program_paths();
  const std::string target = paths.settings_write_path();
  bool ok = !target.empty();
  if (ok) {
    const std::filesystem::path& folder = paths.settings_folder;
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
      // Just the parent folders are made here; the last one is left to mkdir so that it has mode
      // 0700 from the start. A failure here is not checked by itself: mkdir then fails for want of
      // a parent.
      std::filesystem::create_directories(folder.parent_path(), error);
      ok = ::mkdir(folder.c_str(), 0700) == 0;
    }
  }
  if (ok) {
    // The file may have been read from another place than the one it is written to, so the table's
    // path is switched to the target first.
    ini_section_table().path = target;
    ok = ini.Write() == 1;
  }
  // Runs after a failed write as well, so refusals are told either way.
  for (const Cinirw::Refusal& refusal : ini.refused())
    std::fprintf(stderr, "kobu: the settings did not take %s: %s\n", platform::cp932_to_utf8(refusal.entry).c_str(),
                 ini_fault_text(refusal.fault).c_str());
  if (!ok) std::fprintf(stderr, "kobu: the settings could not be written to %s\n", target.c_str());
  return ok;
}
