#include "fuzz/round_trip.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fuzz {
namespace {

bool made_by_reader(std::string_view name, std::string_view made_prefix) {
  if (!name.starts_with(made_prefix) || name.size() == made_prefix.size()) return false;
  const std::string_view counter = name.substr(made_prefix.size());
  return std::all_of(counter.begin(), counter.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string line_of(const TreeEntry& entry) {
  return std::string(static_cast<std::size_t>(entry.depth), ' ') + (entry.trunk ? "trunk " : " item ") + entry.name +
         " @" + entry.file;
}

}  // namespace

void differs_after_save(std::string_view what, std::string_view before, std::string_view after) {
  std::fprintf(stderr, "model_open: %.*s differs after a save:\n--- before\n%.*s\n--- after\n%.*s\n",
               static_cast<int>(what.size()), what.data(), static_cast<int>(before.size()), before.data(),
               static_cast<int>(after.size()), after.data());
  std::abort();
}

void require_same_save(const SavedModel& first, const SavedModel& second, std::string_view made_prefix) {
  const auto same = [&](const TreeEntry& a, const TreeEntry& b) {
    if (a.depth != b.depth || a.trunk != b.trunk || a.file != b.file) return false;
    if (a.name == b.name) return true;
    return a.trunk && made_by_reader(a.name, made_prefix) && made_by_reader(b.name, made_prefix);
  };
  const auto [a, b] = std::mismatch(first.tree.begin(), first.tree.end(), second.tree.begin(), second.tree.end(), same);
  if (a != first.tree.end() || b != second.tree.end())
    differs_after_save("the tree", a != first.tree.end() ? line_of(*a) : "(end)",
                       b != second.tree.end() ? line_of(*b) : "(end)");
  for (const auto& [name, bytes] : first.files) {
    const auto found = second.files.find(name);
    const std::string& after = found != second.files.end() ? found->second : std::string();
    if (found == second.files.end() || after != bytes) differs_after_save(name, bytes, after);
  }
  for (const auto& [name, bytes] : second.files)
    if (!first.files.contains(name)) differs_after_save(name, "(none)", bytes);
}

}  // namespace fuzz
