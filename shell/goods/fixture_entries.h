#pragma once
// The fixtures store's list without its widgets: the "*.fig" names of a
// base folder's "BIHIN\" folder, sorted without regard to ASCII case and
// grouped by the tens of the number each name begins with.

#include <string>
#include <string_view>
#include <vector>

enum class FixtureEntryKind { File = 1, GroupHeader = 2 };

struct FixtureEntry {
  std::string text;
  FixtureEntryKind kind = FixtureEntryKind::File;
};

class FixtureEntries {
 public:
  // Listing stops after the name that brings the count above this.
  static constexpr int kListLimit = 1000;

  // "%sBIHIN\" of a base folder that ends with a separator.
  static std::string FolderOf(std::string_view base_folder);
  // "%sBIHIN\%s".
  static std::string PathOf(std::string_view base_folder, std::string_view name);

  // Lists the folder's "*.fig" files afresh, sorts and groups them.
  void Refresh(std::string_view base_folder);
  // The names as files, in any order: sorted, then grouped.
  void SetFiles(std::vector<std::string> names);

  // Exchange sort, ascending, ASCII case ignored.
  void SortNames();
  // A "-----%d-----" header before each file whose group (leading number
  // / 10) differs from the previous file's; the walk starts in group 0.
  void InsertGroupHeaders();

  const std::vector<FixtureEntry>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  std::vector<FixtureEntry> entries_;
};
