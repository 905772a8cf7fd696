// One read of model text as a whole: the bound on what it may make, and
// what the user is told at its end.
#include <string>
#include <utility>

#include "platform/prompts.h"
#include "platform/shown_path.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr const char* kReadOnlyHolder = "#Read_Only";
// "モデルが大きすぎるため、次の行から先を読み込みませんでした。読み込んだ部分は読み込み専用になります。"
constexpr const char* kRefusedText =
    "\x83\x82\x83\x66\x83\x8b\x82\xaa\x91\xe5\x82\xab\x82\xb7\x82\xac\x82\xe9\x82\xbd\x82\xdf\x81\x41\x8e\x9f\x82\xcc"
    "\x8d\x73\x82\xa9\x82\xe7\x90\xe6\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5"
    "\x82\xbd\x81\x42\x93\xc7\x82\xdd\x8d\x9e\x82\xf1\x82\xbe\x95\x94\x95\xaa\x82\xcd\x93\xc7\x82\xdd\x8d\x9e\x82\xdd"
    "\x90\xea\x97\x70\x82\xc9\x82\xc8\x82\xe8\x82\xdc\x82\xb7\x81\x42";
constexpr const char* kLineWord = "\x8d\x73\x96\xda";                                        // "行目"
constexpr const char* kRefusedCaption = "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x92\x86\x8e\x7e";  // "読み込み中止"
// "次の参照ファイルを取得できませんでした。"
constexpr const char* kUnfetchedText =
    "\x8e\x9f\x82\xcc\x8e\x51\x8f\xc6\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8e\xe6\x93\xbe\x82\xc5\x82\xab\x82\xdc"
    "\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42";
constexpr const char* kUnfetchedCaption = "\x8e\x51\x8f\xc6\x82\xcc\x8e\xe6\x93\xbe\x8e\xb8\x94\x73";  // "参照の取得失敗"

}  // namespace

long long XView::ReadBudgetLeft() const {
  if (read_session.depth == 0) return read_session.budget;
  return read_session.refused_at.empty() ? read_session.budget - read_session.spent : 0;
}

bool XView::SpendReadBudget(long long cost) {
  if (read_session.depth == 0) return cost <= read_session.budget;
  if (!read_session.refused_at.empty()) return false;
  if (cost > ReadBudgetLeft()) {
    read_session.refused_at =
        platform::shown_path(std::string(model_folder) + model_file_name) + " " + std::to_string(read_session.line) +
        kLineWord;
    return false;
  }
  read_session.spent += cost;
  return true;
}

void XView::BeginRead() {
  if (read_session.depth++ > 0) return;
  read_session.spent = 0;
  read_session.first_trunk = trunk_count;
  read_session.refused_at.clear();
  read_session.unfetched.clear();
  read_session.downloads_cancelled = false;
}

void XView::EndRead() {
  item_builds.BuildAll();
  if (--read_session.depth > 0) return;
  if (!read_session.refused_at.empty()) {
    for (int i = read_session.first_trunk; i < trunk_count; ++i) {
      XTrunk* trunk = GetTrunk(i);
      if (trunk != nullptr && trunk->lock_holder.empty()) trunk->lock_holder = kReadOnlyHolder;
    }
    const std::string where = std::exchange(read_session.refused_at, std::string());
    platform::message_box(std::string(kRefusedText) + "\r\n" + where, kRefusedCaption);
  }
  if (!read_session.unfetched.empty()) {
    std::string text = kUnfetchedText;
    for (const std::string& address : read_session.unfetched) text += "\r\n" + address;
    read_session.unfetched.clear();
    platform::message_box(text, kUnfetchedCaption);
  }
}
