// Whole model files opened through a view with their references: the
// input is up to four files separated by form feeds, "model.fig" and the
// "r1.fig" to "r3.fig" its refer, pushref and popref lines may name, all on
// the scratch drive K:. A read limit and budget keep each open short, as
// each input opens and saves up to eight times.
//
// What is opened is saved as a user saves it (the model alone, then with
// each part read once in full as if changed), opened again and saved
// again: the save reads back as the input read, the same trunks and items
// in the same order, each in the file it came from, with the same texts
// (system keys, reference paths, attribute rows, pose and stage names),
// and the second save writes the same bytes in every file; else the
// target aborts (fuzz/round_trip.h). The clock stands still, so that trunks without a
// name are named alike in every run. What is saved, and the exchange
// text the TOB-CAD send writes of it, hold only finite numbers.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/path_text.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/round_trip.h"
#include "fuzz/view_under_fuzz.h"
#include "fuzz/written_numbers.h"
#include "platform/files.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/system_keys.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr std::array<const char*, 4> kFiles = {"model.fig", "r1.fig", "r2.fig", "r3.fig"};
// A read of more items is cut, and its input let pass after the first
// open: the limit bounds an input's time, as it opens up to eight times.
constexpr int kReadLimit = 1200;
constexpr long long kReadBudget = 4000;

// The input's text of each file: its pieces between form feeds, in the
// order of kFiles; missing pieces are empty.
using FileTextArray = std::array<std::string_view, kFiles.size()>;

FileTextArray FileTexts(std::string_view input) {
  FileTextArray texts;
  std::size_t from = 0;
  for (std::string_view& text : texts) {
    const std::size_t end = std::min(input.find('\f', from), input.size());
    text = input.substr(from, end - from);
    from = std::min(end + 1, input.size());
  }
  return texts;
}

std::string Text(const char* text) { return text != nullptr ? text : ""; }

// The file that holds a trunk's line: a reference's own file holds the
// trunks below it, but those its holder put in the block after its line.
std::string FileOfLine(const XView& view, const XTrunk* trunk) {
  std::string file = Text(view.root->head_record().frefer);
  std::vector<const XTrunk*> chain;
  for (const XTrunk* t = trunk; t != nullptr && t != view.root; t = t->parent) chain.push_back(t);
  for (auto t = chain.rbegin(); t != chain.rend(); ++t) {
    const XTrunk* parent = (*t)->parent;
    if (parent != view.root && parent->IsRefer() != 0 && (*t)->in_block_of != parent)
      file = Text(parent->head_record().frefer);
  }
  return file;
}

// What a save writes of a trunk but its name and items.
std::vector<fuzz::TreeText> TextsOf(const XTrunk& trunk) {
  std::vector<fuzz::TreeText> texts;
  for (int key = 0; key < kSystemKeyCount; ++key)
    if (key != kKeyName) texts.push_back({system_key_name(key), system_key_value(trunk, key)});
  for (int i = 0; i < trunk.attributes.count(); ++i) {
    const AttributeRow& row = trunk.attributes.at(i);
    const std::string label = "atr " + std::to_string(i);
    texts.push_back({label + " name", row.name});
    texts.push_back({label + " value", row.value});
    texts.push_back({label + " formula", row.formula});
  }
  for (int i = 0; i < trunk.pose_rows.count(); ++i) {
    const PoseRow& row = trunk.pose_rows.at(i);
    texts.push_back({(row.kind == kStageKind ? "stage " : "pose ") + std::to_string(i), row.name});
  }
  return texts;
}

// Every trunk and item with its depth, name and the file holding its line;
// each trunk with its texts.
std::vector<fuzz::TreeEntry> TreeOf(const XView& view) {
  std::vector<fuzz::TreeEntry> tree;
  int depth = 0;
  walk_trunks(
      view.root,
      [&](XTrunk* t) {
        const std::string file = FileOfLine(view, t);
        tree.push_back({depth, true, Text(t->head_record().name), file, TextsOf(*t)});
        for (int i = 1; i < t->item_count(); ++i) {
          const XLeaves* item = t->item(i);
          if (item == nullptr || item->record().kind == 0) continue;
          // The root's own box is the program's, never written.
          if (t == view.root && item->from_file_of != t) continue;
          const std::string own = item->from_file_of == t ? Text(t->head_record().frefer) : file;
          tree.push_back({depth, false, Text(item->record().name), own, {}});
        }
        ++depth;
        return true;
      },
      [&](XTrunk*) { --depth; });
  return tree;
}

std::map<std::string, std::string> Files() {
  std::map<std::string, std::string> bytes;
  for (const char* name : kFiles)
    bytes[name] = platform::read_file(fuzz::scratch_folder() + name).value_or(std::string(1, '\0'));
  return bytes;
}

// Whether the read limit left the open whole. It cuts a read as it cuts a
// preview's, which is never saved; one "dup" line may pass it, and the
// save then writes more than the next open reads.
bool ReadInFull(const XView& view) { return !view.read_limit_cut; }

// Marks the parts read once and in full as changed, so that the save
// writes them too; a part read twice may differ between its reads.
void MarkWholeParts(XView& view) {
  if (!ReadInFull(view)) return;
  std::map<std::string, std::vector<XTrunk*>> parts;
  walk_trunks(view.root, [&](XTrunk* t) {
    if (t != view.root && t->IsRefer() != 0 && t->expanded != 0) parts[Text(t->head_record().frefer)].push_back(t);
    return true;
  });
  for (const char* name : kFiles) {
    const auto found = parts.find(fuzz::on_scratch_drive(name));
    if (std::string_view(name) != kFiles[0] && found != parts.end() && found->second.size() == 1) found->second[0]->modified = 1;
  }
}

std::string_view FirstField(std::string_view line) {
  line.remove_prefix(std::min(line.find_first_not_of("\t ,"), line.size()));
  return line.substr(0, line.find_first_of("\t,"));
}

bool IsWordNoCase(std::string_view field, std::string_view word) {
  return field.size() == word.size() &&
         std::equal(field.begin(), field.end(), word.begin(), [](char a, char b) { return (a | 0x20) == b; });
}

// The words of a text's lines that make a reading differ from the next.
struct ReadingWords {
  bool not_real = false;
  bool copies = false;
  bool block = false;
  bool grid = false;
  bool closes_unopened = false;  // a "}" with no "{" open before it
};

ReadingWords WordsOf(std::string_view text) {
  ReadingWords words;
  int open_blocks = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find_first_of("\r\n\f", at), text.size());
    const std::string_view field = FirstField(text.substr(at, end - at));
    words.not_real = words.not_real || IsWordNoCase(field, "notreal");
    words.copies = words.copies || IsWordNoCase(field, "popref");
    words.block = words.block || field == "{";
    if (field == "{") ++open_blocks;
    if (field == "}") {
      words.closes_unopened = words.closes_unopened || open_blocks == 0;
      open_blocks = std::max(open_blocks - 1, 0);
    }
    words.grid = words.grid || (field.size() >= 3 && IsWordNoCase(field.substr(0, 3), "dup"));
    at = end + 1;
  }
  return words;
}

// References name files without ".fig" too.
std::string WithFig(const char* path) {
  const std::string text = Text(path);
  std::string out(text.size() + 8, '\0');
  path_default_ext(out.data(), text.c_str(), ".fig");
  return std::string(out.c_str());
}

// Whether the first save writes another model than the one the reading
// made, as the reading itself does, so that the round trip holds only from
// the second save:
// - a "notreal" line and a reference left folded: the load deletes the
//   trunks read after such a line and hands their children to the parent,
//   and a reference left folded as a loop, handed up to where it is none,
//   is read at once by its line at the next open;
// - the model's own file read again by one of its references, which means
//   there what it cannot mean as the model, whose reading alone a save
//   writes: "notreal" (the handover above); a "dup" (as the model, one read
//   while the root is current, before the first trunk or after a "}" that
//   closes no block, copies nothing, the root being never copied; as the
//   part it copies the part); or a "popref" and a "{" (a name pushed while
//   the root is current names the root, so a "popref" that places no copy
//   as the model places one as the part, and a "{" after it opens the
//   copy's block there but opens again the block already open as the
//   model, which no line keeps);
// - a "}" in the model that closes no block: the root is current after it,
//   so that a "pushref" names the root and an item goes on it, which a save
//   writes ahead of the first trunk; the lines after it then follow the
//   trunk before it.
bool FirstSaveChangesTheReading(const XView& view, const FileTextArray& texts) {
  const ReadingWords model = WordsOf(texts[0]);
  if (model.closes_unopened) return true;
  bool not_real = model.not_real;
  for (std::size_t i = 1; i < texts.size(); ++i) not_real = not_real || WordsOf(texts[i]).not_real;
  const bool model_differs = model.not_real || model.grid || (model.copies && model.block);
  if (!not_real && !model_differs) return false;
  const std::string own = WithFig(view.root->head_record().frefer);
  bool folded = false, again = false;
  walk_trunks(view.root, [&](XTrunk* t) {
    if (t == view.root) return true;
    const std::string file = WithFig(t->head_record().frefer);
    folded = folded || (t->expanded == 0 && !Text(t->head_record().frefer).empty());
    again = again || (t->expanded != 0 && file == own);
    return true;
  });
  return (not_real && folded) || (again && model_differs);
}

// Opens the model and saves it as a user does, with the parts read once
// and in full as if changed too when asked; false when nothing was saved
// (a read refused makes the model read-only).
bool OpenAndSave(XView& view, bool with_parts) {
  fuzz::fresh_view();
  view.m_xview_read_limit = kReadLimit;
  // A grid of references at the other targets' budget took seconds.
  view.read_session.budget = kReadBudget;
  view.OpenModelFile(fuzz::on_scratch_drive(kFiles[0]).c_str(), 1);
  view.ClearModifiedFlags(view.root);
  if (with_parts) MarkWholeParts(view);
  view.SetRootModified();
  if (view.SaveModel(fuzz::on_scratch_drive(kFiles[0]).c_str(), 0) != 1) return false;
  if (const fuzz::WriterFault& fault = fuzz::planted_writer_fault()) {
    for (const char* name : kFiles) {
      std::optional<std::string> bytes = platform::read_file(fuzz::scratch_folder() + name);
      if (!bytes) continue;
      fault(*bytes);
      fuzz::write_scratch(name, reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string_view made_prefix = fuzz::stop_clock();
  XView& view = fuzz::fresh_view();
  const FileTextArray texts = FileTexts({reinterpret_cast<const char*>(data), size});
  for (std::size_t i = 0; i < kFiles.size(); ++i)
    fuzz::write_scratch(kFiles[i], reinterpret_cast<const std::uint8_t*>(texts[i].data()), texts[i].size());
  // The model alone first, where a record that leaves its file is lost;
  // then with its parts.
  for (const bool with_parts : {false, true}) {
    if (!OpenAndSave(view, with_parts) || !ReadInFull(view)) return 0;
    // Where the reading itself changes the model, from the second save.
    if (FirstSaveChangesTheReading(view, texts) && (!OpenAndSave(view, with_parts) || !ReadInFull(view)))
      return 0;
    const fuzz::SavedModel first{TreeOf(view), Files()};
    fuzz::require_finite_model(view);
    fuzz::require_finite_exchange_text(view);
    std::string copied;
    view.WriteTrunkTreeText(view.root, &copied, 1, 1);
    if (!OpenAndSave(view, with_parts)) fuzz::differs_after_save("the save", "written", "refused");
    // A save of more items than the limit reads, which "dup" lines make.
    if (!ReadInFull(view)) return 0;
    fuzz::require_same_save(first, {TreeOf(view), Files()}, made_prefix);
  }
  return 0;
}
