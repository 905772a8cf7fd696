#pragma once
// What one open and save of a model left, and the check that a second open
// and save leave the same: the round trip of the model_open target, apart
// so that a test can hand it pairs that differ.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A text a save writes of a trunk besides its name, labelled by what it is
// ("#frefer", "atr 2 value", "stage 0").
struct TreeText {
  std::string label;
  std::string text;
  bool operator==(const TreeText&) const = default;
};

// One trunk or item of the opened tree: its depth, name and the file that
// holds its line; a trunk's other texts.
struct TreeEntry {
  int depth = 0;
  bool trunk = true;
  std::string name;
  std::string file;
  std::vector<TreeText> texts;
};

struct SavedModel {
  std::vector<TreeEntry> tree;
  std::map<std::string, std::string> files;  // bytes by file name
};

// Aborts, with what differs on stderr.
[[noreturn]] void differs_after_save(std::string_view what, std::string_view before, std::string_view after);

// Aborts unless the second open and save left what the first left: the
// same trunks and items in the same order, each in the same file under the
// same name and with the same texts, and the same bytes in every file. A
// trunk name the reader made (made_prefix, then digits) counts as no name:
// a trunk without a name in a file the save does not write is named anew
// at each open.
void require_same_save(const SavedModel& first, const SavedModel& second, std::string_view made_prefix);

// A test's stand-in for a writer fault: it changes the bytes of the files
// a save wrote before they are read again. None while fuzzing.
using WriterFault = std::function<void(std::string& bytes)>;
void plant_writer_fault(WriterFault fault);
const WriterFault& planted_writer_fault();

}  // namespace fuzz
