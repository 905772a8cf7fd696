// The model's OM3 file, the clipboard paste and the data folder's view.
#include <cstdio>
#include <string>

#include "common/files/path_resolve.h"
#include "common/files/path_text.h"
#include "lib3d/io/o3du_write_mesh3.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/qt/folder_view.h"
#include "platform/text_codec.h"
#include "scene/bridge/cbusmdl.h"
#include "shell/commands.h"
#include "shell/commands/view_commands.h"
#include "shell/main_view.h"
#include "platform/shown_path.h"
#include "xview/core/xview.h"

namespace {

// The mesh of the model beside it: the data folder, the model's name
// without folder and extension, ".om3". False when it could not be written.
bool write_om3(XView& v, std::string* stored) {
  const path_text::Parts name = path_text::split(v.model_file_name);
  *stored = std::string(v.model_folder) + name.stem + ".om3";
  if (!v.bridge || v.bridge->Modelar() == nullptr) return false;
  const auto host = platform::writable_path(*stored);
  return host && CO3duWriteMesh3::WriteModel(*v.bridge->Modelar(), host->string().c_str(), 1) == 1;
}

void on_write_om3(XView& v) {
  std::string stored;
  if (write_om3(v, &stored)) return;
  platform::message_box(platform::shown_path(stored) + platform::utf8_to_cp932("\r\nに書き込めませんでした。"),
                        platform::utf8_to_cp932("OM3ファイルの作成"), platform::kMbIconError);
}

// Without a desktop that shows folders (or without the folder) the user
// is told which folder it was, so it can be found by hand.
void open_data_folder(const XView& v) {
  char folder[kPathResultMax + 1] = {};
  path_make_absolute(folder, v.model_folder, "", 0);
  const auto host = platform::find_path(folder);
  if (host && platform::qt::open_folder_view(*host)) return;
  const std::string shown = platform::shown_path(folder);
  std::fprintf(stderr, "kobu: the folder %s could not be shown\n", platform::cp932_to_utf8(shown).c_str());
  platform::message_box(platform::utf8_to_cp932("フォルダーを表示できませんでした。\r\n") + shown,
                        platform::utf8_to_cp932("このデータのフォルダー"), platform::kMbIconWarning);
}

}  // namespace

void register_file_commands(CommandRegistry& commands, MainView& view) {
  XView& v = *view.xview();
  commands.Add(cmd::kWriteOm3, [&v] { on_write_om3(v); });
  commands.Add(cmd::kEditPaste, [&v] { v.PasteFromClipboard(); });
  commands.Add(cmd::kOpenDataFolder, [&v] { open_data_folder(v); });
}
