// One save over many files: a file read in two places of the model is
// written once, from the first reading the save writes, and a later
// reading changed otherwise is told of instead of written over it.
#include <algorithm>
#include <string>

#include "common/text/heap_string.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "platform/shown_path.h"
#include "platform/text_codec.h"
#include "scene/record/cobjecta.h"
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

}  // namespace

XView::SaveScope::SaveScope(XView& view) : view_(view) {
  if (view_.save_session.depth++ == 0) {
    view_.save_session.written.clear();
    view_.save_session.clashes.clear();
  }
}

XView::SaveScope::~SaveScope() {
  if (--view_.save_session.depth == 0) view_.ReportClashes();
}

bool XView::WrittenFromOtherReading(XTrunk& file_trunk, const std::string& text) {
  const std::string key = ReadOnlyFileKey(file_trunk);
  const auto first = std::find_if(save_session.written.begin(), save_session.written.end(),
                                  [&](const auto& entry) { return entry.first == key; });
  if (key.empty() || first == save_session.written.end()) return false;
  // The file holds what the first reading wrote a moment ago.
  if (platform::read_file(key) == text) {
    file_trunk.modified = 0;
    return true;
  }
  auto clash = std::find_if(save_session.clashes.begin(), save_session.clashes.end(),
                            [&](const SaveSession::Clash& c) { return c.written == first->second; });
  if (clash == save_session.clashes.end()) clash = save_session.clashes.insert(clash, {first->second, {}});
  clash->left.push_back(&file_trunk);
  // Its change stays marked, so that the quit still asks for it.
  unwritten_parts.push_back(&file_trunk);
  return true;
}

void XView::ReportClashes() {
  const std::string caption = platform::utf8_to_cp932("未保存の変更");
  for (const SaveSession::Clash& clash : save_session.clashes) {
    std::string text = platform::utf8_to_cp932(
        "次のファイルはモデルの複数の箇所で読み込まれていて、箇所ごとに違う変更がありました。1つのファイルに"
        "すべては保存できないため、");
    text += ReadingText(*this, *clash.written);
    text += platform::utf8_to_cp932("の内容を保存しました。次の箇所の変更は保存していません（変更は残っています）。\r\n");
    for (const XTrunk* left : clash.left) text += ReadingText(*this, *left) + "\r\n";
    text += platform::shown_path(WrittenFilePath(*clash.written));
    platform::message_box(text, caption);
  }
  save_session.clashes.clear();
}
