#pragma once
// The program's own folder and name, set once at start and read
// everywhere: the settings file is named after the program, start-up
// models are looked for beside it and recent files are kept relative to
// it. A host path "/a/b.fig" is stored rooted, as \a\b.fig, which the
// path map reads from the host's root; drive Z: still names the host's
// whole file system (unless mapped already) for models that stored it so.

#include <filesystem>
#include <string>

inline constexpr char kHostDrive = 'Z';

// The stored (Shift-JIS) form of an absolute host path as models name it,
// through a share or drive of the [drives] map when one holds it
// (platform::stored_place), else rooted; folders get a trailing "\".
std::string stored_path(const std::filesystem::path& host, bool folder = false);
// Maps the host drive to the root of the file system when the table has
// no entry for it yet.
void map_host_drive();

// The data folder of a first run, stored, ending in "\": the user's
// documents folder, or the home folder where there is none, so that a new
// model's first save lands in a folder that exists.
std::string default_data_folder();

struct ProgramPaths {
  std::filesystem::path host_folder;      // the program's folder
  std::string base_name;                  // the program file's name without extension
  std::filesystem::path settings_folder;  // $XDG_CONFIG_HOME/kobu (or ~/.config/kobu); empty: unknown

  // The program folder in stored form, ending in "\".
  std::string folder() const { return stored_path(host_folder, true); }
  // The settings file to read: the user's copy when it exists, else the
  // one beside the program. Host paths in Shift-JIS.
  std::string settings_read_path() const;
  // Where the settings are written: the user's settings folder only.
  std::string settings_write_path() const;
  // Our own help pages beside the program.
  std::string help_base() const { return folder() + "help\\"; }
};

// Taken from the running executable and the environment.
ProgramPaths discover_program_paths();

const ProgramPaths& program_paths();
void set_program_paths(ProgramPaths paths);
