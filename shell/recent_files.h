#pragma once
// The recent-file list: at most 16 absolute paths, the newest first, kept
// in the settings file. They are written absolute: one settings file
// serves every copy of the program, so a path relative to one program
// folder would name another file for the next. Relative entries of older
// files are still read against the program folder.

#include <string>
#include <vector>

class Cinirw;

class RecentFiles {
 public:
  static constexpr int kCapacity = 16;

  // Puts the path at the top; an entry naming the same file (letter case
  // ignored) moves up instead of appearing twice. A folder is not kept,
  // nor (a console line says so) a path the settings would not read back:
  // a line end would end its line and set keys of its own. The entries are
  // kept whole, "=" and all.
  void Add(const std::string& path);
  void Clear() { entries_.clear(); }
  const std::vector<std::string>& entries() const { return entries_; }

  // Replaces the list by "file1".."file16" of "Recent File List", made
  // absolute against the program folder; file1 ends first.
  void Load(Cinirw& settings, const std::string& program_folder);
  // Writes all sixteen keys as absolute paths; missing entries are written
  // empty.
  void Save(Cinirw& settings) const;

 private:
  std::vector<std::string> entries_;
};
