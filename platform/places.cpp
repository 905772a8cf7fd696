/*
 * Answers each folder question afresh from the kernel or the environment; nothing is cached, and
 * no function here checks that the folder exists or creates it.
 */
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

namespace {

// $variable/kobu, else ~/under_home/kobu, absolute names only.
fs::path user_folder(const char *variable, const char *under_home) {
  const char *set = std::getenv(variable);
  // The slash test also turns down a variable that is set but empty: XDG_STATE_HOME="" with
  // HOME=/home/me gives /home/me/.local/state/kobu.
  if (set != nullptr && set[0] == '/')
    return fs::path(set) / "kobu";
  const char *home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return fs::path(home) / under_home / "kobu";
  return {};
}

} // namespace

fs::path user_settings_folder() { return user_folder("XDG_CONFIG_HOME", ".config"); }

fs::path user_state_folder() { return user_folder("XDG_STATE_HOME", ".local/state"); }

} // namespace platform
