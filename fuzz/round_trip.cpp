/*
 * Compares two saved models and aborts at the first difference found, printing both sides to
 * stderr. Trees are compared entry by entry before file bytes are compared by name, so a tree
 * difference hides any file difference. A separate process-wide slot holds one writer fault, which
 * the comparison does not consult.
 */
#include "fuzz/round_trip.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace fuzz {
namespace {

bool made_by_reader(std::string_view name, std::string_view made_prefix) {
  // The size test is needed because all_of is true for an empty range: with prefix "t", "t12"
  // passes but "t" and "t1a" do not.
  if (!name.starts_with(made_prefix) || name.size() == made_prefix.size()) return false;
  const std::string_view counter = name.substr(made_prefix.size());
  return std::all_of(counter.begin(), counter.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string line_of(const TreeEntry& entry) {
  return std::string(static_cast<std::size_t>(entry.depth), ' ') + (entry.trunk ? "trunk " : " item ") + entry.name +
         " @" + entry.file;
}

// The entry's line and, where the other entry has the same line, the
// first text of the entry that the other does not hold in that place.
std::string described(const TreeEntry* entry, const TreeEntry* other) {
  if (entry == nullptr) return "(end)";
  const auto [text, other_text] = other != nullptr ? std::mismatch(entry->texts.begin(), entry->texts.end(),
                                                                   other->texts.begin(), other->texts.end())
                                                   : std::pair(entry->texts.end(), entry->texts.end());
  if (other == nullptr || (text == entry->texts.end() && other_text == other->texts.end())) return line_of(*entry);
  return line_of(*entry) + "\n" + (text != entry->texts.end() ? text->label + ": " + text->text : "(no more texts)");
}

WriterFault& writer_fault() {
  // Starts as an empty function, which throws when called, so test it before calling.
  static WriterFault fault;
  return fault;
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
    if (a.depth != b.depth || a.trunk != b.trunk || a.file != b.file || a.texts != b.texts) return false;
    if (a.name == b.name) return true;
    // Differing names, such as "t3" and "t7" under prefix "t", pass only on trunks and only when
    // both are reader-made.
    return a.trunk && made_by_reader(a.name, made_prefix) && made_by_reader(b.name, made_prefix);
  };
  // Stops at the end of the shorter tree; a surplus entry on one side leaves the other side's
  // pointer null, printed as "(end)".
  const auto [a, b] = std::mismatch(first.tree.begin(), first.tree.end(), second.tree.begin(), second.tree.end(), same);
  const TreeEntry* first_other = a != first.tree.end() ? &*a : nullptr;
  const TreeEntry* second_other = b != second.tree.end() ? &*b : nullptr;
  if (first_other != nullptr || second_other != nullptr)
    differs_after_save("the tree", described(first_other, second_other), described(second_other, first_other));
  for (const auto& [name, bytes] : first.files) {
    const auto found = second.files.find(name);
    const std::string& after = found != second.files.end() ? found->second : std::string();
    // A missing file also yields empty text, so absence is tested separately; otherwise losing an
    // empty file would pass.
    if (found == second.files.end() || after != bytes) differs_after_save(name, bytes, after);
  }
  // Shared names were compared above, so only files new in the second save remain to be caught.
  for (const auto& [name, bytes] : second.files)
    if (!first.files.contains(name)) differs_after_save(name, "(none)", bytes);
}

void plant_writer_fault(WriterFault fault) { writer_fault() = std::move(fault); }

const WriterFault& planted_writer_fault() { return writer_fault(); }

}  // namespace fuzz
