/*
 * Runs a file button from dialog to result: a request is built for the kind, the user picks a
 * path, and the view is filled from the file or written to it. A cancelled dialog or a failure
 * returns early, so the folder is remembered only after a success.
 */
#include "panels/lights/light_file_commands.h"

#include <optional>
#include <string>

#include "panels/lights/light_files.h"
#include "panels/lights/light_form.h"
#include "platform/prompts.h"
#include "platform/shown_path.h"
#include "platform/text_codec.h"
#include "shell/file_dialogs.h"
#include "shell/program_paths.h"
#include "xview/core/xview.h"

namespace {

struct KindTexts {
  const char* untitled;
  const char* ext;
  const char* filter_utf8;
};

KindTexts texts_of(LightFileKind kind) {
  if (kind == LightFileKind::kLight) return {"untitled.ltg", ".ltg", "ライトティング(ltg)|*.ltg;|All(*.*)|*.*||"};
  return {"untitled.bkc", ".bkc", "背景色(bkc)|*.bkc;|All(*.*)|*.*||"};
}

FileDialogRequest request_for(const XView& view, LightFileKind kind) {
  const KindTexts texts = texts_of(kind);
  std::string folder = view.lights.last_light_path;
  if (folder.empty()) folder = program_paths().folder();
  // Joined without a separator, so a remembered folder must end in one; stored_folder keeps it.
  return {folder + texts.untitled, texts.ext, platform::utf8_to_cp932(texts.filter_utf8)};
}

void remember_folder(XView& view, std::string_view path) { view.lights.last_light_path = stored_folder(path); }

void tell_failure(const char* what_utf8, std::string_view path) {
  platform::message_box(platform::utf8_to_cp932(what_utf8) + "\r\n" + platform::shown_path(path),
                        platform::utf8_to_cp932("ライト"), platform::kMbOk | platform::kMbIconError);
}

}  // namespace

bool read_light_file_command(LightForm& form, LightFileKind kind) {
  XView& view = form.view();
  const std::optional<std::string> path = file_dialogs().open_file(request_for(view, kind));
  if (!path) return false;
  // The kind affects just the dialog's texts here. The same reader takes the lines of either sort
  // of file.
  if (read_setting_lines(view, *path) == 0) {
    tell_failure("ファイルを読めませんでした。", *path);
    return false;
  }
  remember_folder(view, *path);
  view.Redraw(0);
  // The form's controls are copies, so they are taken again once the view holds the new values.
  form.UpdateFromView();
  view.SetRootModified();
  return true;
}

bool write_light_file_command(LightForm& form, LightFileKind kind) {
  XView& view = form.view();
  const std::optional<std::string> path = file_dialogs().save_file(request_for(view, kind));
  if (!path) return false;
  const int written = kind == LightFileKind::kLight ? WriteLightFile(view, *path) : WriteBackColorFile(view, *path);
  if (written == 0) {
    tell_failure("ファイルに書き込めませんでした。", *path);
    return false;
  }
  // Writing changes no light or colour, so there is no redraw or modified mark.
  remember_folder(view, *path);
  return true;
}
