/*
 * Asks for a layout file, has the tool window slots load or save it, and keeps the bare file name
 * for the next proposal. A cancelled file dialog returns false before the slots or the name are
 * touched.
 */
#include "shell/recording/window_layout_form.h"

#include "common/files/file_query.h"
#include "common/files/path_text.h"
#include "platform/text_codec.h"
#include "shell/file_dialogs.h"
#include "shell/program_paths.h"
#include "shell/tool_window_slots.h"

namespace {

FileDialogRequest layout_request(const std::string& name, bool for_recording) {
  return {proposed_layout_path(name, for_recording), ".wlt", platform::utf8_to_cp932("窓レイアウト|*.wlt;|All(*.*)|*.*||")};
}

std::string file_name(const std::string& path) {
  const path_text::Parts parts = path_text::split(path);
  return parts.stem + parts.ext;
}

}  // namespace

// name is appended directly, so both folder strings must end in a separator. An empty settings
// folder sends loading and recording alike to the program's folder.
std::string proposed_layout_path(const std::string& name, bool for_recording) {
  const ProgramPaths& paths = program_paths();
  if (!paths.settings_folder.empty()) {
    const std::string in_settings = stored_path(paths.settings_folder, true) + name;
    if (for_recording || file_exists(in_settings.c_str()) != 0) return in_settings;
  }
  return paths.folder() + name;
}

bool WindowLayoutForm::Load() {
  const auto chosen = file_dialogs().open_file(layout_request(name_, false));
  if (!chosen) return false;
  slots_.LoadLayout(*chosen);
  // Loading has to come first, since the windows are restored from the layout just read.
  slots_.RestoreWindows();
  name_ = file_name(*chosen);
  return true;
}

bool WindowLayoutForm::Record() {
  const auto chosen = file_dialogs().save_file(layout_request(name_, true));
  if (!chosen) return false;
  slots_.SaveLayout(*chosen);
  name_ = file_name(*chosen);
  return true;
}
