// Whole model files opened through a view with their references: the
// input is up to four files separated by form feeds, "model.fig" and the
// "r1.fig" to "r3.fig" its refer, pushref and popref lines may name. They
// are written into every folder of fuzz/model_places.h, and the model is
// opened from the drive D: and again from a folder rooted on the host
// eight folders deep; its references reach the other folders through the
// share and drive the [drives] map names, in any spelling. A read limit
// and budget keep each open short, as each input opens and saves up to
// sixteen times; an open that read more model text or made more trunks
// and items than a round trip repeats ends the input after its save.
//
// What is opened is saved as a user saves it (the model alone, then with
// each part read once in full as if changed), opened again and saved
// again: the save reads back as the input read, the same trunks and items
// in the same order, each in the file it came from, with every text a save
// writes of them (fuzz/model_tree.h), and the second save writes the same
// bytes in every file; else the target aborts (fuzz/round_trip.h). The
// clock stands still, so that trunks without a name are named alike in
// every run. What is saved, and the exchange text the TOB-CAD send writes
// of it, hold only finite numbers.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/files/path_text.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/model_places.h"
#include "fuzz/model_tree.h"
#include "fuzz/round_trip.h"
#include "fuzz/view_under_fuzz.h"
#include "fuzz/written_numbers.h"
#include "platform/file_identity.h"
#include "platform/files.h"
#include "platform/path_map.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr std::array<const char*, 4> kFiles = {"model.fig", "r1.fig", "r2.fig", "r3.fig"};
// A read of more items is cut, and its input let pass after the first
// open: the limit bounds an input's time, as it opens up to sixteen times.
constexpr int kReadLimit = 1200;
constexpr long long kReadBudget = 4000;
// An open that read more model text again than this (files read a second
// time and after) is not repeated: the round trip's time grows with what
// one open reads, times the opens, and a few references to one another in
// each file make hundreds of part reads (seconds an open). Such an input is
// saved once and what it wrote checked for finite numbers; inputs of a
// few files, each read a few times, read far less and go round in full.
constexpr std::uint64_t kRepeatTextBytes = 16 * 1024;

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

void WriteFile(const std::filesystem::path& host, std::string_view bytes) {
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

// The host file of each of the input's files, by the stored path that
// names it.
std::vector<std::pair<std::string, std::filesystem::path>> InputFiles() {
  std::vector<std::pair<std::string, std::filesystem::path>> files;
  for (const fuzz::ModelFolder& folder : fuzz::input_folders())
    for (const char* name : kFiles) files.emplace_back(folder.stored + name, folder.host / name);
  return files;
}

void WriteInputFiles(const FileTextArray& texts) {
  for (const fuzz::ModelFolder& folder : fuzz::input_folders())
    for (std::size_t i = 0; i < kFiles.size(); ++i) WriteFile(folder.host / kFiles[i], texts[i]);
}

std::map<std::string, std::string> Files() {
  std::map<std::string, std::string> bytes;
  for (const auto& [stored, host] : InputFiles()) bytes[stored] = platform::read_file(host).value_or(std::string(1, '\0'));
  return bytes;
}

// References name files without ".fig" too.
std::string WithFig(const char* path) {
  const std::string text = Text(path);
  std::string out(text.size() + 8, '\0');
  path_default_ext(out.data(), text.c_str(), ".fig");
  return std::string(out.c_str());
}

// The input's file a reference reads, however its path spells it; nothing
// for a file of another folder. The files are known by what they are, and
// each path looked for once: the trunks of a walk name few files many
// times over, and the files stay as they are while it walks.
class InputFileFinder {
 public:
  InputFileFinder() {
    for (const auto& file : InputFiles())
      if (const auto id = platform::file_id(file.second)) files_.emplace_back(*id, file.second);
  }

  std::optional<std::filesystem::path> Of(const XTrunk& trunk) {
    const std::string reference = Text(trunk.head_record().frefer);
    if (reference.empty()) return std::nullopt;
    if (const auto known = found_.find(reference); known != found_.end()) return known->second;
    return found_.emplace(reference, Find(reference)).first->second;
  }

 private:
  std::optional<std::filesystem::path> Find(const std::string& reference) const {
    const std::optional<std::filesystem::path> host = platform::find_path(WithFig(reference.c_str()));
    const std::optional<platform::FileId> id = host ? platform::file_id(*host) : std::nullopt;
    for (const auto& [file_id, file] : files_)
      if (id == file_id) return file;
    return std::nullopt;
  }

  std::vector<std::pair<platform::FileId, std::filesystem::path>> files_;
  std::map<std::string, std::optional<std::filesystem::path>> found_;
};

// Whether the read limit left the open whole. It cuts a read as it cuts a
// preview's, which is never saved; one "dup" line may pass it, and the
// save then writes more than the next open reads.
bool ReadInFull(const XView& view) { return !view.read_limit_cut; }

// Marks the parts read once and in full as changed, so that the save
// writes them too; a part read twice may differ between its reads. Only
// the input's files are written: a rooted path may name any host file.
void MarkWholeParts(XView& view, const std::filesystem::path& model) {
  if (!ReadInFull(view)) return;
  std::map<std::filesystem::path, std::vector<XTrunk*>> parts;
  InputFileFinder input_files;
  walk_trunks(view.root, [&](XTrunk* t) {
    if (t == view.root || t->IsRefer() == 0 || t->expanded == 0) return true;
    if (const auto file = input_files.Of(*t); file && *file != model) parts[*file].push_back(t);
    return true;
  });
  for (const auto& [file, trunks] : parts)
    if (trunks.size() == 1) trunks[0]->modified = 1;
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

// Whether a reference may name the model's own file: its name, in any
// case, stands in every path that does. (The template such a reference
// makes is gone after the read, and with it what tells of it.)
bool MayReadTheModelAgain(const FileTextArray& texts) {
  const std::string_view name = "model";
  for (std::string_view text : texts)
    if (std::search(text.begin(), text.end(), name.begin(), name.end(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }) != text.end())
      return true;
  return false;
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
// - the model's own file read again as a template, after a "notreal": it
//   keeps the lines of the file as read, which at the next open are the
//   first save's text of the model;
// - a "}" in the model that closes no block: the root is current after it,
//   so that a "pushref" names the root and an item goes on it, which a save
//   writes ahead of the first trunk; the lines after it then follow the
//   trunk before it.
bool FirstSaveChangesTheReading(const XView& view, const FileTextArray& texts, const std::filesystem::path& model) {
  const ReadingWords words = WordsOf(texts[0]);
  if (words.closes_unopened) return true;
  bool not_real = words.not_real;
  for (std::size_t i = 1; i < texts.size(); ++i) not_real = not_real || WordsOf(texts[i]).not_real;
  if (not_real && MayReadTheModelAgain(texts)) return true;
  const bool model_differs = words.not_real || words.grid || (words.copies && words.block);
  if (!not_real && !model_differs) return false;
  bool folded = false, again = false;
  InputFileFinder input_files;
  walk_trunks(view.root, [&](XTrunk* t) {
    if (t == view.root) return true;
    folded = folded || (t->expanded == 0 && !Text(t->head_record().frefer).empty());
    again = again || (t->expanded != 0 && input_files.Of(*t) == model);
    return true;
  });
  return (not_real && folded) || (again && model_differs);
}

// Whether the open read more than a round trip repeats: the bytes of the
// files it read again, each as often as it read it after the first time.
// A large model read once goes round in full.
bool ReadTooMuchToRepeat(const XView& view) {
  std::uint64_t text_bytes = 0;
  std::set<platform::FileId> read_once;
  walk_trunks(view.root, [&](XTrunk* t) {
    if (t->expanded == 0 || t->read_file_path.empty()) return true;
    if (!read_once.insert(t->read_file_id).second)
      text_bytes += t->read_file_stamp.size;
    return true;
  });
  return text_bytes > kRepeatTextBytes;
}

// Opens the model and saves it as a user does, with the parts read once
// and in full as if changed too when asked; false when nothing was saved
// (a read refused makes the model read-only). *too_much tells whether the
// open read too much to be repeated (taken before the save retakes the
// files it wrote).
bool OpenAndSave(XView& view, const fuzz::ModelFolder& folder, bool with_parts, bool* too_much = nullptr) {
  const std::string model = folder.stored + kFiles[0];
  fuzz::fresh_view();
  view.m_xview_read_limit = kReadLimit;
  // A grid of references at the other targets' budget took seconds.
  view.read_session.budget = kReadBudget;
  view.OpenModelFile(model.c_str(), 1);
  if (too_much != nullptr) *too_much = ReadTooMuchToRepeat(view);
  view.ClearModifiedFlags(view.root);
  if (with_parts) MarkWholeParts(view, folder.host / kFiles[0]);
  view.SetRootModified();
  if (view.SaveModel(model.c_str(), 0) != 1) return false;
  if (const fuzz::WriterFault& fault = fuzz::planted_writer_fault()) {
    for (const auto& file : InputFiles()) {
      std::optional<std::string> bytes = platform::read_file(file.second);
      if (!bytes) continue;
      fault(*bytes);
      WriteFile(file.second, *bytes);
    }
  }
  return true;
}

void RequireFiniteNumbers(XView& view) {
  fuzz::require_finite_model(view);
  fuzz::require_finite_exchange_text(view);
}

// The model alone first, where a record that leaves its file is lost; then
// with its parts. Returns at a read its limit cut; false, after checking
// the save's numbers, at an open that read too much to be repeated.
bool RoundTrip(XView& view, const fuzz::ModelFolder& folder, const FileTextArray& texts,
               std::string_view made_prefix) {
  const std::filesystem::path model = folder.host / kFiles[0];
  bool too_much = false;
  // The open and save to compare with; false when the round trip ends.
  const auto first_save = [&](bool with_parts) {
    if (!OpenAndSave(view, folder, with_parts, &too_much) || !ReadInFull(view)) return false;
    if (too_much) RequireFiniteNumbers(view);
    return !too_much;
  };
  for (const bool with_parts : {false, true}) {
    if (!first_save(with_parts)) return !too_much;
    // Where the reading itself changes the model, from the second save.
    if (FirstSaveChangesTheReading(view, texts, model) && !first_save(with_parts)) return !too_much;
    const fuzz::SavedModel first{fuzz::tree_of(view, folder.host), Files()};
    RequireFiniteNumbers(view);
    std::string copied;
    view.WriteTrunkTreeText(view.root, &copied, 1, 1);
    if (!OpenAndSave(view, folder, with_parts)) fuzz::differs_after_save("the save", "written", "refused");
    // A save of more items than the limit reads, which "dup" lines make.
    if (!ReadInFull(view)) return true;
    fuzz::require_same_save(first, {fuzz::tree_of(view, folder.host), Files()}, made_prefix);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string_view made_prefix = fuzz::stop_clock();
  XView& view = fuzz::fresh_view();
  const FileTextArray texts = FileTexts({reinterpret_cast<const char*>(data), size});
  for (const fuzz::ModelFolder& folder : fuzz::model_folders()) {
    WriteInputFiles(texts);
    if (!RoundTrip(view, folder, texts, made_prefix)) break;
  }
  return 0;
}
