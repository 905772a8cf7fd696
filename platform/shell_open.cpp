/*
 * Decides what may be opened or started, and hands what passes to the installed DesktopShell.
 * shell_open sorts a target by its scheme: http and https go to the desktop as UTF-8, another
 * scheme than file is refused, and the rest is looked up as a stored path. A file that
 * is_program_file recognises turns off into shell_start_program, so opening a script meets the
 * same policy check and confirmation as starting it. Until set_desktop_shell installs a shell,
 * desktop_shell yields one that logs and fails.
 */
#include "platform/shell_open.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"

namespace platform {

namespace {

// 次のプログラムを起動しますか？
constexpr const char* kStartQuestion =
    "\x8e\x9f\x82\xcc\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xf0\x8bN\x93\xae\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H";
// プログラムの起動
constexpr const char* kStartCaption = "\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xcc\x8bN\x93\xae";
// モデルからのプログラム起動は設定で許可されていません。
constexpr const char* kProgramsRefused =
    "\x83\x82\x83" "f\x83\x8b\x82\xa9\x82\xe7\x82\xcc\x83v\x83\x8d\x83O\x83\x89\x83\x80\x8bN\x93\xae\x82\xcd\x90\xdd"
    "\x92\xe8\x82\xc5\x8b\x96\x89\xc2\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81" "B";

// Compared whole with a lowercased extension, so an entry needs its dot and lowercase letters.
constexpr std::string_view kLauncherExtensions[] = {".desktop", ".sh",  ".bash", ".exe", ".bat", ".cmd",     ".com",
                                                    ".msi",     ".jar", ".py",   ".pl",  ".run", ".appimage", ".bin"};

class RefusingShell : public DesktopShell {
 public:
  bool open(const std::string& target) override {
    std::fprintf(stderr, "kobu: no desktop shell to open %s\n", target.c_str());
    return false;
  }
  bool start(const std::filesystem::path& program, const std::vector<std::string>&) override {
    std::fprintf(stderr, "kobu: no desktop shell to start %s\n", program.c_str());
    return false;
  }
};

RefusingShell g_refusing;
// Borrowed, so the installer keeps it alive until it sets another or null.
DesktopShell* g_shell = nullptr;

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           // The casts keep bytes from 0x80 up, common in Shift-JIS, from reaching tolower as
           // negative values, which is undefined.
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

DesktopShell& desktop_shell() { return g_shell != nullptr ? *g_shell : g_refusing; }
void set_desktop_shell(DesktopShell* shell) { g_shell = shell; }

// status() follows symbolic links, so a link to a program counts as one. A missing file, a folder
// or a status error gives false.
bool is_program_file(const std::filesystem::path& file) {
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (error || !std::filesystem::is_regular_file(status)) return false;
  using std::filesystem::perms;
  // One execute bit is enough, whoever it is for; the extension matters only for files without
  // one.
  if ((status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none) return true;
  const std::string extension = lower(file.extension().string());
  return std::find(std::begin(kLauncherExtensions), std::end(kLauncherExtensions), extension) !=
         std::end(kLauncherExtensions);
}

std::vector<std::string> split_parameters(std::string_view parameters) {
  std::vector<std::string> out;
  std::string current;
  // "any" tells that an argument has begun, even an empty one: a "b c" "" gives three arguments,
  // a, b c and an empty one, while a run of blanks adds none.
  bool quoted = false, any = false;
  // Going byte by byte is sound in Shift-JIS: quote, blank and tab lie below 0x40, where no second
  // byte of a character falls.
  for (const char c : parameters) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) out.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  // The last argument has no blank after it; an unclosed quote simply ends with the text.
  if (any) out.push_back(current);
  return out;
}

ShellResult shell_open(std::string_view target, const ShellPolicy& policy) {
  if (starts_with_nocase(target, "http://") || starts_with_nocase(target, "https://"))
    return desktop_shell().open(cp932_to_utf8(target)) ? ShellResult::opened : ShellResult::failed;
  if (starts_with_nocase(target, "file://")) target.remove_prefix(7);
  else if (target.find("://") != std::string_view::npos) return ShellResult::refused;
  const auto host = find_path(target);
  if (!host) return ShellResult::failed;
  // The stored target is passed on, not the host path, since shell_start_program does its own
  // lookup and shows the stored name.
  if (is_program_file(*host)) return shell_start_program(target, {}, policy);
  return desktop_shell().open(host->string()) ? ShellResult::opened : ShellResult::failed;
}

ShellResult shell_start_program(std::string_view program, std::string_view parameters, const ShellPolicy& policy) {
  std::string named(program);
  if (!parameters.empty()) named += " " + std::string(parameters);
  // Checked before the lookup, so with programs disallowed the answer is "refused" whether or not
  // the file exists.
  if (!policy.allow_programs) {
    message_box(std::string(kProgramsRefused) + "\r\n" + named, kStartCaption, kMbOk | kMbIconWarning);
    return ShellResult::refused;
  }
  const auto host = find_path(program);
  if (!host || !std::filesystem::is_regular_file(*host)) return ShellResult::failed;
  const std::string question = std::string(kStartQuestion) + "\r\n" + named;
  // The second button, Cancel, is the default, so a hasty Enter starts nothing.
  if (message_box(question, kStartCaption, kMbOkCancel | kMbIconQuestion | kMbDefaultButton2) != kIdOk)
    return ShellResult::refused;
  std::vector<std::string> arguments;
  // Split first and converted after, so each argument stays one argument in UTF-8.
  for (const std::string& p : split_parameters(parameters)) arguments.push_back(cp932_to_utf8(p));
  return desktop_shell().start(*host, arguments) ? ShellResult::opened : ShellResult::failed;
}

}  // namespace platform
