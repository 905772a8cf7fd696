#include "shell/settings_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/text_codec.h"
#include "shell/program_paths.h"

SettingsFile::SettingsFile() { ini.Read(program_paths().settings_read_path().c_str()); }

bool SettingsFile::Write() {
  const ProgramPaths& paths = program_paths();
  const std::string target = paths.settings_write_path();
  bool ok = !target.empty();
  if (ok) {
    const std::filesystem::path& folder = paths.settings_folder;
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
      std::filesystem::create_directories(folder.parent_path(), error);
      ok = ::mkdir(folder.c_str(), 0700) == 0;
    }
  }
  if (ok) {
    ini_section_table().path = target;
    ok = ini.Write() == 1;
  }
  for (const Cinirw::Refusal& refusal : ini.refused())
    std::fprintf(stderr, "kobu: the settings did not take %s: %s\n", platform::cp932_to_utf8(refusal.entry).c_str(),
                 ini_fault_text(refusal.fault).c_str());
  if (!ok) std::fprintf(stderr, "kobu: the settings could not be written to %s\n", target.c_str());
  return ok;
}
