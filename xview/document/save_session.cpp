// One save over many files: a file read in two places of the model is
// written once, and a later reading whose text differs is told of instead
// of being written over it, at this save and at the saves after it.
#include <algorithm>
#include <string>

#include "common/text/heap_string.h"
#include "platform/files.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/shown_path.h"
#include "platform/text_codec.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

// "「name」（path as its line names it）"
std::string ReadingText(XView& view, const XTrunk& reading) {
  const COBJECTA& head = reading.head_record();
  char* stored = view.RelativeReferencePath(nullptr, head.frefer, &reading);
  const std::string text = platform::utf8_to_cp932("「") + (head.name.get() != nullptr ? head.name.get() : "") +
                           platform::utf8_to_cp932("」（") + (stored != nullptr ? stored : "") +
                           platform::utf8_to_cp932("）");
  free_null(stored);
  return text;
}

// The box of a file whose later readings were not written.
std::string LeftText(XView& view, const XTrunk& first, const std::vector<XTrunk*>& left) {
  std::string text = platform::utf8_to_cp932(
      "次のファイルはモデルの複数の箇所で読み込まれていて、箇所ごとに違う変更がありました。1つのファイルにすべては保存できないため、");
  text += ReadingText(view, first);
  text += platform::utf8_to_cp932("の内容を保存しました。次の箇所の変更は保存していません（変更は残っています）。\r\n");
  for (const XTrunk* reading : left) text += ReadingText(view, *reading) + "\r\n";
  return text + platform::shown_path(view.WrittenFilePath(first));
}

}  // namespace

XView::SaveScope::SaveScope(XView& view) : view_(view) {
  if (view_.save_session.depth++ == 0) {
    view_.save_session.written.clear();
    view_.save_session.later.clear();
  }
}

XView::SaveScope::~SaveScope() {
  if (--view_.save_session.depth == 0) view_.SettleLaterReadings();
}

void XView::NoteWritten(const XTrunk& file_trunk) {
  save_session.written.emplace_back(ReadOnlyFileKey(file_trunk), &file_trunk);
}

const XTrunk* XView::OtherReading(const XTrunk& file_trunk, const FileKey& key) {
  const XTrunk* other = nullptr;
  walk_trunks(root, [&](XTrunk* t) {
    if (other == nullptr && t != &file_trunk && (t == root || t->expanded != 0) && ReadOnlyFileKey(*t) == key)
      other = t;
    return other == nullptr;
  });
  return other;
}

bool XView::WrittenFromOtherReading(XTrunk& file_trunk, const std::string& text) {
  const FileKey key = ReadOnlyFileKey(file_trunk);
  if (key.empty()) return false;
  const auto first = std::find_if(save_session.written.begin(), save_session.written.end(), [&](const auto& entry) {
    return entry.first == key && entry.second != &file_trunk;
  });
  // A change kept back at an earlier save still lacks the one the file holds.
  const XTrunk* holding = first != save_session.written.end() ? first->second
                          : file_trunk.change_kept_back ? OtherReading(file_trunk, key)
                                                        : nullptr;
  if (holding == nullptr) return false;
  // Settled when the save ends: the model's own file is written last.
  save_session.later.push_back({holding, &file_trunk, text});
  return true;
}

void XView::SettleLaterReadings() {
  const auto unwritten = [this](const XTrunk* t) {
    return std::find(unwritten_parts.begin(), unwritten_parts.end(), t) != unwritten_parts.end();
  };
  std::vector<std::pair<const XTrunk*, std::vector<XTrunk*>>> left;
  for (const SaveSession::Later& later : save_session.later) {
    const bool first_written = !unwritten(later.first);
    const auto written = platform::find_path(WrittenFilePath(*later.first));
    if (first_written && written && platform::read_file(*written) == later.text) {
      later.reading->modified = 0;
      later.reading->change_kept_back = false;
      continue;
    }
    // Its change stays marked, so that the quit still asks for it.
    unwritten_parts.push_back(later.reading);
    // A first reading whose write failed has been told of already.
    if (!first_written) continue;
    later.reading->change_kept_back = true;
    auto file = std::find_if(left.begin(), left.end(), [&](const auto& entry) { return entry.first == later.first; });
    if (file == left.end()) file = left.insert(file, {later.first, {}});
    file->second.push_back(later.reading);
  }
  save_session.later.clear();
  const std::string caption = platform::utf8_to_cp932("未保存の変更");
  for (const auto& [first, readings] : left) platform::message_box(LeftText(*this, *first, readings), caption);
}
