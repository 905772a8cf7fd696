#include "platform/places.h"

#include <cstdlib>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

fs::path program_folder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

fs::path home_folder() {
  const char *home = std::getenv("HOME");
  return home != nullptr ? fs::path(home) : fs::path();
}

fs::path user_settings_folder() {
  const char *config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/')
    return fs::path(config) / "kobu";
  const char *home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return fs::path(home) / ".config" / "kobu";
  return {};
}

} // namespace platform
