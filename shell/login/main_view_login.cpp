// The login of the main view: the shared folder and the user's name, the
// first login's personal model, further personal models beside it, the
// lock messages and saving the personal models back.
#include <cstdio>
#include <string>
#include <vector>

#include "common/files/file_query.h"
#include "common/files/path_text.h"
#include "common/text/number_text.h"
#include "platform/prompts.h"
#include "platform/shown_path.h"
#include "platform/text_codec.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "shell/goods/goods_install.h"
#include "shell/login/login_files.h"
#include "shell/login/login_form.h"
#include "shell/login/staff_name.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "xview/core/xview.h"

namespace {

// Answers of the lock check that the user is told about.
constexpr int kLockMissingFile = 1;
constexpr int kLockHeldByOther = 2;
// Each further personal model stands this far along x beside the last.
constexpr int kPersonalModelSpacing = 3000;

std::string personal_model_path(const std::string& folder, const std::string& name) { return folder + name + ".fig"; }

// The reference of a trunk names a file, not only a folder (the root of a
// login whose personal model was missing has just the shared folder).
bool names_a_file(const XTrunk& trunk) {
  const path_text::Parts parts = path_text::split(trunk.head_record().frefer);
  return !parts.stem.empty() || !parts.ext.empty();
}

void write_modified_parts(XView& view, XTrunk* top) {
  const XView::SaveScope one_save(view);
  walk_trunks(top, [&view](XTrunk* trunk) {
    if (trunk->modified == 0 || trunk->IsRefer() == 0 || !names_a_file(*trunk)) return true;
    // The file covers the subtree; changed parts below it are written by
    // the same walk.
    if (view.CanSaveTrunk(trunk) && !view.IsFileHeldByOther(trunk)) view.WriteModelFile(trunk, 0);
    return false;
  });
}

// A part opened read-only ("R") is never written back, by design: its
// mark records only that it was placed anew, which its parent's file holds.
// held: the files held by another, as XView::HeldFileKeys found them.
bool is_read_only_part(const XView& view, const XTrunk& trunk, const std::vector<FileKey>& held) {
  return !view.CanSaveTrunk(&trunk) && trunk.lock_holder.empty() && !view.IsFileHeldByOther(&trunk, held);
}

// Clears the marks of the trunks whose file was written; the root or a
// reference still marked was not written and keeps its marks and those of
// its file. A root naming only a folder (a login whose personal model was
// missing) has nowhere to be written, so its changes are reported too.
void settle_marks(const XView& view, XTrunk* top, std::vector<std::string>& unsaved) {
  // Whether the file of each open trunk was written.
  std::vector<bool> written;
  // Looked for once: the marks are settled for every part of the model.
  const std::vector<FileKey> held = view.HeldFileKeys();
  const auto enter = [&](XTrunk* trunk) {
    bool file_written = written.empty() || written.back();
    if (trunk->IsRefer() != 0 || trunk == view.root) {
      file_written = trunk->modified == 0 || (names_a_file(*trunk) && is_read_only_part(view, *trunk, held));
      if (file_written) {
        trunk->modified = 0;
      } else {
        const char* file = trunk->head_record().frefer;
        unsaved.emplace_back(file != nullptr ? file : "");
      }
    } else if (file_written) {
      trunk->modified = 0;
    }
    written.push_back(file_written);
    return true;
  };
  walk_trunks(top, enter, [&](XTrunk*) { written.pop_back(); });
}

}  // namespace

int MainView::Login(std::string* folder_out, std::string* name_out, int* read_only) {
  const std::optional<std::string> folder = read_shared_folder(program_paths().folder() + std::string(kLoginFileName));
  if (!folder) return 0;
  const std::string staff = *folder + std::string(kStaffFileName);
  if (file_exists(staff.c_str()) == 0) return 0;
  *folder_out = *folder;
  shared_folder = *folder;
  const LoginForm form(staff);
  const std::optional<LoginChoice> choice = login_dialogs().run(form, *read_only);
  // The name becomes a file name and a model field: only a plain one passes.
  if (!choice || !is_plain_staff_name(choice->name)) {
    name_out->clear();
    *read_only = 0;
    return 0;
  }
  *name_out = choice->name;
  *read_only = choice->read_only;
  slots_->OnAlignWindows();
  const WindowSlot& attributes = (*slots_)[kSlotAttribute];
  if (attributes.open()) platform::send_message(attributes.handle(), JCOM_REFRESH_ATTR, 0, 0);
  refresh_fixtures_store(*this, shared_folder);
  return 1;
}

void MainView::ShowLockMessage(int result, const std::string& path) {
  static const std::string caption = platform::utf8_to_cp932("ロックエラー");
  if (result == kLockMissingFile) {
    platform::message_box(platform::shown_path(path) + platform::utf8_to_cp932("\r\nが有りません。"), caption);
  } else if (result == kLockHeldByOther) {
    platform::message_box(
        xview_->lock_holder + platform::utf8_to_cp932("\r\nがロックしています。読み込み専用になります。\r\n") +
            platform::shown_path(path),
        caption);
  }
}

void MainView::LoginAndOpenPersonalModel() {
  xview_->user_flag = 0;
  std::string folder, name;
  if (Login(&folder, &name, &xview_->read_only_login) != 1 || name.empty()) return;
  xview_->user_name = name;
  xview_->SetModelFilePath(shared_folder.c_str(), 1);
  RefreshDataPath(1);
  xview_->user_flag = 1;
  const std::string path = personal_model_path(shared_folder, name);
  ShowLockMessage(xview_->LockModelFile(path.c_str()), path);
  LoadLedger(path);
  // The personal model becomes the root's reference file, so saving the
  // changed parts writes it back to its own file.
  const int opened = xview_->OpenModelFile(path.c_str(), 0);
  xview_->ClearModifiedFlags(xview_->root);
  StandardRefresh();
  xview_->lock_holder.clear();
  if (opened == 1) {
    xview_->root->UpdateWorldTransforms(1);
    xview_->FitViewToModel(0);
  }
}

void MainView::OnOpenPersonalDataAdd() {
  xview_->excom_current = -1;
  if (!IsLoggedIn()) return;
  std::string folder, name;
  Login(&folder, &name, &xview_->read_only_login);
  if (name.empty()) return;
  const int offset = xview_->user_flag * kPersonalModelSpacing;
  ++xview_->user_flag;
  const std::string path = personal_model_path(shared_folder, name);
  ShowLockMessage(xview_->LockModelFile(path.c_str()), path);
  xview_->ReleaseBlockStack(1);
  const std::string base = path_text::split(path).stem;
  xview_->load_mode = 0;
  char number[64];
  num_to_text_snapped(offset, number);
  const std::string line =
      std::string("refer,") + number + ",,,,,,,,,,,,,,,,,,,,,,,,,,,,Kobetsu " + base + ",,R;;" + path + "\r\n";
  xview_->current_trunk = -1;
  xview_->ParseModelText(line.c_str());
  xview_->LoadRefers(xview_->GetTrunk(xview_->current_trunk), 1);
  xview_->lock_holder.clear();
  xview_->root->UpdateWorldTransforms(1);
  StandardRefresh();
  xview_->RefreshDisplayFlags();
  xview_->FitViewToModel(0);
  xview_->Redraw(0);
}

int MainView::SavePersonalData() {
  if (!IsLoggedIn()) return 0;
  std::vector<std::string> unsaved;
  XView::SetWaitCursor();
  write_modified_parts(*xview_, xview_->root);
  settle_marks(*xview_, xview_->root, unsaved);
  XView::RestoreCursor();
  if (unsaved.empty()) return 1;
  std::string text = platform::utf8_to_cp932("次のファイルは保存できませんでした。\r\n");
  for (const std::string& path : unsaved) text += platform::shown_path(path) + "\r\n";
  platform::message_box(text, platform::utf8_to_cp932("ＫＯＢＵ"));
  return 0;
}
