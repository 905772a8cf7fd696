/*
 * Turns a folder's file names into the rows of a grouped list. Refresh copies the names found and
 * frees the listing, then SetFiles rebuilds the entries: files first, sorted, then the headers
 * between them.
 */
#include "shell/goods/fixture_entries.h"

#include "common/files/folder_listing.h"
#include "common/text/heap_string.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

std::string FixtureEntries::FolderOf(std::string_view base_folder) {
  return std::string(base_folder) + "BIHIN\\";
}

std::string FixtureEntries::PathOf(std::string_view base_folder, std::string_view name) {
  return FolderOf(base_folder) + std::string(name);
}

void FixtureEntries::Refresh(std::string_view base_folder) {
  const std::string folder = FolderOf(base_folder);
  int count = 0;
  char** names = file_list_find(nullptr, folder.c_str(), "*.fig", &count, kListLimit);
  std::vector<std::string> files;
  files.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) files.emplace_back(names[i]);
  name_list_free(names, count);
  SetFiles(std::move(files));
}

void FixtureEntries::SetFiles(std::vector<std::string> names) {
  entries_.clear();
  entries_.reserve(names.size());
  for (auto& name : names) entries_.push_back({std::move(name), FixtureEntryKind::File});
  // Sorting has to come first: it compares text alone and would carry headers away from their
  // files.
  SortNames();
  InsertGroupHeaders();
}

void FixtureEntries::SortNames() {
  // Written as i + 1 < size() because size() - 1 would wrap round on an empty list.
  for (std::size_t i = 0; i + 1 < entries_.size(); ++i)
    for (std::size_t j = i + 1; j < entries_.size(); ++j)
      if (str_compare_nocase(entries_[i].text.c_str(), entries_[j].text.c_str()) > 0)
        std::swap(entries_[i], entries_[j]);
}

void FixtureEntries::InsertGroupHeaders() {
  // Names are in text order, not number order: "12.fig", "23.fig", "5.fig" get the headers 10, 20
  // and 0, while a leading "05.fig" gets none.
  long previous = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // strtol rather than atoi: a long run of digits saturates instead of overflowing.
    const long group = std::strtol(entries_[i].text.c_str(), nullptr, 10) / 10;
    if (group == previous) continue;
    char header[48];
    std::snprintf(header, sizeof header, "-----%ld-----", group * 10);
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), {header, FixtureEntryKind::GroupHeader});
    ++i;  // the file itself, now one place on, is in the new group
    previous = group;
  }
}
