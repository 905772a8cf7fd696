// Choosing, reading and writing interference settings files.
#include "panels/interference/ksd_files.h"

#include <optional>

#include "panels/interference/kansyou_form.h"
#include "panels/tables/canarw.h"
#include "platform/prompts.h"
#include "platform/shown_path.h"
#include "shell/file_dialogs.h"
#include "shell/settings_file.h"

namespace {

// 干渉
constexpr char kSection[] = "\x8a\xb1\x8f\xc2";
constexpr char kLastFile[] = "LAST_FILE";
// ファイルに書き込めませんでした。
constexpr char kWriteFailed[] =
    "\x83t\x83@\x83"
    "C\x83\x8b\x82\xc9\x8f\x91\x82\xab\x8d\x9e\x82\xdf"
    "\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42";
// 改行を含む条件は書き込まず、前の値のままです。
constexpr char kLineEndKept[] =
    "\x89\xfc\x8d\x73\x82\xf0\x8a\xdc\x82\xde\x8f\xf0\x8c\x8f\x82\xcd\x8f\x91\x82\xab\x8d\x9e\x82\xdc\x82\xb8\x81\x41"
    "\x91\x4f\x82\xcc\x92\x6c\x82\xcc\x82\xdc\x82\xdc\x82\xc5\x82\xb7\x81\x42";

std::optional<std::string> choose(bool saving) {
  FileDialogRequest request;
  {
    SettingsFile settings;
    char last[1024] = {};
    settings.ini.GetString(kLastFile, last, sizeof last, kSection, "");
    request.proposed = last;
  }
  request.default_ext = ".ksd";
  request.filter = ksd_file_filter();
  std::optional<std::string> chosen =
      saving ? file_dialogs().save_file(request) : file_dialogs().open_file(request);
  if (!chosen) return chosen;
  SettingsFile settings;
  settings.ini.SetString(kLastFile, chosen->c_str(), kSection);
  settings.Write();
  return chosen;
}

}  // namespace

std::string ksd_file_filter() {
  // 干渉設定ファイル(*.ksd)|*.ksd|全てのファイル(*.*)|*.*||
  return "\x8a\xb1\x8f\xc2\x90\xdd\x92\xe8\x83t\x83@\x83" "C\x83\x8b(*.ksd)|*.ksd|"
         "\x91S\x82\xc4\x82\xcc\x83t\x83@\x83" "C\x83\x8b(*.*)|*.*||";
}

bool load_ksd(KansyouForm& form) {
  const std::optional<std::string> path = choose(false);
  if (!path) return false;
  Canarw tables;
  tables.Read(*path);
  form.LoadFrom(tables);
  return true;
}

bool save_ksd(KansyouForm& form) {
  form.ReadControls();
  const std::optional<std::string> path = choose(true);
  if (!path) return false;
  Canarw tables;
  tables.Read(*path);  // other tables and keys of the file stay
  const bool whole = form.StoreInto(tables);
  // Written to the chosen name even when the file read had "endfig",
  // which makes the store forget its file.
  if (tables.WriteAs(*path) == 0) {
    platform::message_box(std::string(kWriteFailed) + "\r\n" + platform::shown_path(*path), kKansyouErrorCaption,
                          platform::kMbOk | platform::kMbIconError);
    return false;
  }
  // A line end in a condition would start lines of its own in the file.
  if (!whole)
    platform::message_box(std::string(kLineEndKept) + "\r\n" + platform::shown_path(*path), kKansyouErrorCaption,
                          platform::kMbOk | platform::kMbIconWarning);
  return true;
}
