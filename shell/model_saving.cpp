// Saving the model from the shell: File Save, Save As, the gathered save,
// and the save question. The model text is written by the XView; a failed
// save keeps the old file, the file name and the modified marks, and the
// question that asked for it then stops whatever was to follow.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/files/path_resolve.h"
#include "common/files/path_text.h"
#include "common/text/heap_string.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/shown_path.h"
#include "platform/text_codec.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "shell/file_dialogs.h"
#include "shell/main_view.h"
#include "xview/core/xview.h"

namespace {

// The model's current file as an absolute path; empty when it has none.
std::string current_file(const XView& view) {
  if (view.model_file_name[0] == '\0') return {};
  char absolute[kPathResultMax + 1] = {};
  path_make_absolute(absolute, view.model_folder, view.model_file_name, 0);
  return absolute;
}

bool has_modified_refers(const XView& view) {
  for (int i = 0; i < view.trunk_count; ++i) {
    const XTrunk* trunk = view.GetTrunk(i);
    if (trunk != nullptr && trunk->modified != 0 && (i == 0 || trunk->IsRefer() != 0)) return true;
  }
  return false;
}

// A save under any name writes the whole model, so the root is marked
// first; the XView keeps the previous file name when the write fails. The
// mark is the save's, not a change: a save that fails takes it back, so
// that a model the user never changed is not asked about later.
int save_whole_model(XView& view, const std::string& path) {
  const int was_modified = view.root != nullptr ? view.root->modified : 0;
  view.SetRootModified();
  const int saved = view.SaveModel(path.c_str(), 1);
  if (saved != 1 && view.root != nullptr) view.root->modified = was_modified;
  return saved;
}

// A path, as the save writes it, that the view can hold and so open again.
bool opens_again(const std::string& chosen) {
  std::vector<char> written(chosen.size() + 8, '\0');
  path_default_ext(written.data(), chosen.c_str(), ".fig");
  return std::string_view(written.data()).size() < static_cast<std::size_t>(kModelPathSize);
}

std::optional<std::string> ask_save_path(const XView& view) {
  FileDialogRequest request;
  request.proposed =
      std::string(view.model_folder) + (view.model_file_name[0] != '\0' ? view.model_file_name : "UNTITLED.FIG");
  request.default_ext = ".fig";
  request.filter = model_file_filter();
  std::optional<std::string> chosen = file_dialogs().save_file(request);
  if (chosen && !opens_again(*chosen)) {
    platform::message_box(platform::utf8_to_cp932("パスが長すぎるため、このファイルには保存できません。\r\n") +
                              platform::shown_path(*chosen),
                          platform::utf8_to_cp932("ＫＯＢＵ"));
    return std::nullopt;
  }
  return chosen;
}

bool same_folder(const std::string& a, const std::string& b) { return str_compare_nocase(a.c_str(), b.c_str()) == 0; }

// Copies a file into the folder unless one of that name is there; false
// when the file is not there afterwards.
bool copy_into(const std::string& source, const std::string& target) {
  const auto from = platform::find_path(source);
  const auto to = platform::writable_path(target);
  if (!from || !to) return false;
  std::error_code error;
  if (std::filesystem::exists(*to, error)) return true;
  return std::filesystem::copy_file(*from, *to, error);
}

class WaitCursor {
 public:
  WaitCursor() { XView::SetWaitCursor(); }
  ~WaitCursor() { XView::RestoreCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

void MainView::OnFileSave() {
  if (IsLoggedIn()) return;
  const std::string file = current_file(*xview_);
  if (file.empty()) {
    SaveAs();
    return;
  }
  WaitCursor wait;
  save_whole_model(*xview_, file);
}

int MainView::SaveAs() {
  const std::optional<std::string> chosen = ask_save_path(*xview_);
  if (!chosen) return 0;
  int saved = 0;
  {
    WaitCursor wait;
    saved = save_whole_model(*xview_, *chosen);
  }
  if (saved != 1) return 0;
  RefreshDataPath(1);
  return 1;
}

void MainView::OnSaveGathered() {
  const std::optional<std::string> chosen = ask_save_path(*xview_);
  if (!chosen) return;
  std::vector<char> folder(chosen->size() + 2, '\0'), name(chosen->size() + 2, '\0');
  path_split_folder_name(chosen->c_str(), folder.data(), name.data());
  const std::string target = folder.data();
  std::string not_copied;
  int saved = 0;
  {
    WaitCursor wait;
    for (int i = 1; i < xview_->trunk_count; ++i) {
      XTrunk* trunk = xview_->GetTrunk(i);
      if (trunk == nullptr) continue;
      for (int k = 1; k < trunk->item_count(); ++k)
        if (XLeaves* item = trunk->item(k)) item->CopyLinkedFiles(target.c_str());
      if (trunk->IsRefer() == 0) continue;
      COBJECTA& head = trunk->head_record();
      const std::string written = head.frefer != nullptr ? head.frefer : "";
      std::vector<char> with_ext(written.size() + 8, '\0');
      path_default_ext(with_ext.data(), written.c_str(), ".fig");
      const std::string stored = with_ext.data();
      std::vector<char> ref_folder(stored.size() + 2, '\0'), ref_name(stored.size() + 2, '\0');
      path_split_folder_name(stored.c_str(), ref_folder.data(), ref_name.data());
      if (same_folder(ref_folder.data(), target)) continue;
      const std::string copy = target + ref_name.data();
      // A file that cannot be brought over keeps its old reference, so the
      // saved model still finds it.
      if (copy_into(stored, copy)) {
        head.frefer = str_set(head.frefer, copy.c_str());
        // A change of the model, which a failed save must not drop.
        xview_->SetRootModified();
      } else {
        not_copied += platform::shown_path(stored) + "\r\n";
      }
    }
    saved = save_whole_model(*xview_, *chosen);
  }
  if (!not_copied.empty())
    platform::message_box(platform::utf8_to_cp932("次のファイルはコピーできませんでした。\r\n") + not_copied,
                          platform::utf8_to_cp932("ＫＯＢＵ"));
  if (saved == 1) RefreshDataPath(1);
}

int MainView::SaveForQuestion() {
  if (IsLoggedIn()) return SavePersonalData();
  const std::string file = current_file(*xview_);
  if (file.empty()) return SaveAs();
  WaitCursor wait;
  return save_whole_model(*xview_, file);
}

int MainView::AskSaveChanges(int force, std::string_view question_sjis) {
  const bool modified = has_modified_refers(*xview_);
  if (force != 1 && !modified) return 1;
  const int answer =
      platform::message_box(question_sjis, platform::utf8_to_cp932("ＫＯＢＵ"), platform::kMbYesNoCancel);
  if (answer == platform::kIdNo) return 1;
  if (answer != platform::kIdYes) return 0;
  // A change the save left unsaved stops what was to follow, as a failure.
  return SaveForQuestion() == 1 && !has_modified_refers(*xview_) ? 1 : 0;
}

int MainView::AskSaveBeforeOpen() {
  static const std::string question =
      platform::utf8_to_cp932("データ変更箇所があります。開く前に変更箇所を保存しますか？");
  return AskSaveChanges(0, question);
}

bool MainView::HasModifiedRefers() const { return has_modified_refers(*xview_); }
