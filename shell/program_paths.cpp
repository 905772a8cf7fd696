/*
 * Keeps one ProgramPaths value for the whole process, discovered on first use and replaceable
 * through set_program_paths. The lookups work on host paths and convert to stored text only in
 * what they return.
 */
#include "shell/program_paths.h"

#include <QDir>
#include <QStandardPaths>
#include <system_error>

#include "platform/path_map.h"
#include "platform/places.h"

namespace {

ProgramPaths& current() {
  static ProgramPaths paths = discover_program_paths();
  return paths;
}

std::string host_text(const std::filesystem::path& path) { return platform::host_to_stored(path); }

}  // namespace

std::string stored_path(const std::filesystem::path& host, bool folder) {
  std::string text = platform::stored_place(host);
  // Callers append names directly, as help_base does, so "\a" has to become "\a\"; an empty text
  // becomes "\".
  if (folder && (text.empty() || text.back() != '\\')) text.push_back('\\');
  return text;
}

void map_host_drive() {
  if (!platform::path_map().find_existing(std::string{kHostDrive, ':', '\\'}, "/"))
    platform::path_map().map_drive(kHostDrive, "/");
}

std::string default_data_folder() {
  const std::filesystem::path documents =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
  std::error_code error;
  // With the error code a failed lookup counts as no folder instead of throwing.
  if (!documents.empty() && std::filesystem::is_directory(documents, error)) return stored_path(documents, true);
  return stored_path(QDir::homePath().toStdString(), true);
}

std::string ProgramPaths::settings_read_path() const {
  const std::string user = settings_write_path();
  std::error_code error;
  // The test uses the host path, since the text in user is already converted for the settings
  // code.
  if (!user.empty() && std::filesystem::is_regular_file(settings_folder / (base_name + ".ini"), error)) return user;
  return host_text(host_folder / (base_name + ".ini"));
}

std::string ProgramPaths::settings_write_path() const {
  return settings_folder.empty() ? std::string() : host_text(settings_folder / (base_name + ".ini"));
}

ProgramPaths discover_program_paths() {
  ProgramPaths paths;
  paths.host_folder = platform::program_folder();
  paths.base_name = "kobu";
  std::error_code error;
  // Linux's link to the running executable: one renamed to kobu2 reads and writes kobu2.ini. If
  // the link cannot be read, "kobu" stays.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && !self.stem().empty()) paths.base_name = self.stem().string();
  paths.settings_folder = platform::user_settings_folder();
  return paths;
}

const ProgramPaths& program_paths() { return current(); }

// Assigns to the same static object, so references handed out earlier by program_paths() see the
// new values.
void set_program_paths(ProgramPaths paths) { current() = std::move(paths); }
