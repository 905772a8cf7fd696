/*
 * Flattens an opened model into a list of entries, trunks and items alike, that can be compared
 * text by text. tree_of makes a reader for one call; the reader walks the trunks, works out which
 * file holds each line and gathers labelled texts from the records. Paths are first turned into
 * host file names, and the results are remembered for the life of that reader. It holds only
 * references to the view and the base path, so both must outlive it.
 */
#include "fuzz/model_tree.h"

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "platform/path_map.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/system_keys.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace fuzz {
namespace {

// Null and empty texts become the same value, so a field that changes from one to the other in a
// round trip does not count as a difference.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

class TreeReader {
 public:
  TreeReader(const XView& view, const std::filesystem::path& base) : view_(view), base_(base) {}
  std::vector<TreeEntry> Tree() const;

 private:
  std::string Place(const char* path) const;
  std::string FileOfLine(const XTrunk* trunk) const;
  void AddItemTexts(std::vector<TreeText>& texts, const COBJECTA& record) const;
  std::vector<TreeText> TextsOf(const XTrunk& trunk) const;
  std::vector<TreeText> TextsOf(const XLeaves& item) const;

  const XView& view_;
  const std::filesystem::path& base_;
  // Places by path: a model names few files many times over, and each
  // look-up walks the host's folders.
  mutable std::map<std::string, std::string, std::less<>> places_;
};

std::string TreeReader::Place(const char* path) const {
  const std::string text = Text(path);
  // An empty path means no file, so it must not be resolved against the base folder.
  if (text.empty()) return text;
  if (const auto known = places_.find(text); known != places_.end()) return known->second;
  const std::optional<std::filesystem::path> host = platform::path_map().host_form(text, base_);
  // A host path such as /m/./a/../r.fig becomes /m/r.fig, so two spellings of one file compare
  // equal. A path the map cannot place is kept as written, and that outcome is remembered too,
  // under the original spelling.
  return places_.emplace(text, host ? host->lexically_normal().string() : text).first->second;
}

// The file that holds a trunk's line: a reference's own file holds the
// trunks below it, but those its holder put in the block after its line.
std::string TreeReader::FileOfLine(const XTrunk* trunk) const {
  // Starts from the root's file and goes down to the trunk, the last change winning, so the chain
  // gathered upwards is read backwards. With a reference R below the root, T below R and U below
  // T, R's line lies in the root's file, while T and U lie in the file R names. If T was put in
  // the block after R's line, T and U stay in the root's file, as T is no reference itself.
  const char* file = view_.root->head_record().frefer;
  std::vector<const XTrunk*> chain;
  for (const XTrunk* t = trunk; t != nullptr && t != view_.root; t = t->parent) chain.push_back(t);
  for (auto t = chain.rbegin(); t != chain.rend(); ++t) {
    const XTrunk* parent = (*t)->parent;
    if (parent != view_.root && parent->IsRefer() != 0 && (*t)->in_block_of != parent)
      file = parent->head_record().frefer;
  }
  return Place(file);
}

void AddLines(std::vector<TreeText>& texts, const std::string& label, std::span<const std::string> lines) {
  // The position is part of the label, so lines that swapped places differ as well as lines that
  // changed.
  for (std::size_t i = 0; i < lines.size(); ++i) texts.push_back({label + " " + std::to_string(i), lines[i]});
}

// The texts of an item's line but its name.
void TreeReader::AddItemTexts(std::vector<TreeText>& texts, const COBJECTA& record) const {
  texts.push_back({"elder name", Text(record.elder_name)});
  for (int i = 0; i < record.paste_count; ++i) {
    const PasteItem& entry = record.paste_items[i];
    // Every text but a tag names a file, as the save writes it.
    const bool tag = entry.text != nullptr && (entry.text[0] == '[' || entry.text[0] == '<');
    texts.push_back({"paste " + std::to_string(i) + " " + static_cast<char>(entry.kind_letter),
                     tag ? Text(entry.text) : Place(entry.text)});
  }
  texts.push_back({"unread paste", Text(record.unread_paste)});
  texts.push_back({"polygon data", Text(record.poldat)});
  texts.push_back({"limit", Text(record.limit)});
  texts.push_back({"action", Text(record.action)});
  texts.push_back({"comment", Text(record.comment)});
}

// What a save writes of a trunk but its name and items.
std::vector<TreeText> TreeReader::TextsOf(const XTrunk& trunk) const {
  std::vector<TreeText> texts;
  for (int key = 0; key < kSystemKeyCount; ++key) {
    // The name is left out here because the entry carries it in a field of its own.
    if (key == kKeyName) continue;
    const std::string value = system_key_value(trunk, key);
    texts.push_back({system_key_name(key), key == kKeyFrefer ? Place(value.c_str()) : value});
  }
  // A trunk line leaves the columns of an item's polygon data and action
  // empty; those its reader takes are no trunk's.
  const COBJECTA& head = trunk.head_record();
  texts.push_back({"elder name", Text(head.elder_name)});
  texts.push_back({"limit", Text(head.limit)});
  texts.push_back({"comment", Text(head.comment)});
  AddLines(texts, "leading line", trunk.leading_lines);
  AddLines(texts, "ending line", trunk.ending_lines);
  for (const PushedName& pushed : trunk.pushed_names) texts.push_back({"pushref", pushed.name});
  for (int i = 0; i < trunk.attributes.count(); ++i) {
    const AttributeRow& row = trunk.attributes.at(i);
    const std::string label = "atr " + std::to_string(i);
    texts.push_back({label + " name", row.name});
    texts.push_back({label + " value", row.value});
    texts.push_back({label + " formula", row.formula});
    texts.push_back({label + " trailing", row.trailing});
  }
  for (int i = 0; i < trunk.pose_rows.count(); ++i) {
    const PoseRow& row = trunk.pose_rows.at(i);
    const std::string label = (row.kind == kStageKind ? "stage " : "pose ") + std::to_string(i);
    texts.push_back({label, row.name});
    // Skipped entries give no text but still count in the label: of three entries with the middle
    // one skipped, the labels are entry 0 and entry 2.
    for (std::size_t e = 0; e < row.entries.size(); ++e)
      if (row.entries[e].skip == 0) texts.push_back({label + " entry " + std::to_string(e), row.entries[e].name});
  }
  return texts;
}

std::vector<TreeText> TreeReader::TextsOf(const XLeaves& item) const {
  std::vector<TreeText> texts;
  AddItemTexts(texts, item.record());
  AddLines(texts, "leading line", item.leading_lines());
  return texts;
}

std::vector<TreeEntry> TreeReader::Tree() const {
  std::vector<TreeEntry> tree;
  int depth = 0;
  walk_trunks(
      view_.root,
      [&](XTrunk* t) {
        // Worked out once for each trunk, then shared with those of its items that did not come
        // from the file it refers to.
        const std::string file = FileOfLine(t);
        tree.push_back({depth, true, Text(t->head_record().name), file, TextsOf(*t)});
        // Slot 0 is passed over, as are null slots and records of kind 0.
        for (int i = 1; i < t->item_count(); ++i) {
          const XLeaves* item = t->item(i);
          if (item == nullptr || item->record().kind == 0) continue;
          // The root's own box is the program's, never written.
          if (t == view_.root && item->from_file_of != t) continue;
          // An item that came from the file this trunk refers to has its line in that file; the
          // others have theirs beside the trunk's own line.
          const std::string own = item->from_file_of == t ? Place(t->head_record().frefer) : file;
          tree.push_back({depth, false, Text(item->record().name), own, TextsOf(*item)});
        }
        // Raised only after the trunk and its items are recorded, so items share their trunk's
        // depth: the root and its items are at 0, its child trunks at 1. The second callback takes
        // the step back, so the two must stay paired.
        ++depth;
        return true;
      },
      [&](XTrunk*) { --depth; });
  return tree;
}

}  // namespace

std::vector<TreeEntry> tree_of(const XView& view, const std::filesystem::path& base) {
  return TreeReader(view, base).Tree();
}

}  // namespace fuzz
