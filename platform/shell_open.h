#pragma once
// Opening documents, folders and web pages, and starting programs, under
// one policy: web pages only over http and https, files and folders only
// when they exist, and a program (or a file that would run one) only when
// the caller's policy allows programs and the user confirms it. Nothing is
// ever passed through a command interpreter.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The desktop's side: the program installs one on Qt; tests install a
// recording one. The default refuses everything.
class DesktopShell {
 public:
  virtual ~DesktopShell() = default;
  // Hands an http or https address, or an existing host file or folder, to
  // the desktop's opener.
  virtual bool open(const std::string& address_or_path) = 0;
  // Starts the program with each argument passed as it stands.
  virtual bool start(const std::filesystem::path& program, const std::vector<std::string>& arguments) = 0;
};

DesktopShell& desktop_shell();
// Installs a shell (not owned); null restores the refusing one.
void set_desktop_shell(DesktopShell* shell);

enum class ShellResult { opened, failed, refused };

struct ShellPolicy {
  bool allow_programs = false;  // a setting, off unless the user turned it on
};

// Opens a stored path (Shift-JIS, as models write it), or an http, https or
// file address. A file that would run a program is started as one.
ShellResult shell_open(std::string_view target, const ShellPolicy& policy);

// Starts the stored program with blank-separated parameters ("..." keeps
// blanks inside one) after the user confirmed the prompt naming both;
// refused, with a message, while the policy does not allow programs.
ShellResult shell_start_program(std::string_view program, std::string_view parameters, const ShellPolicy& policy);

// True for a regular file with an execute bit or a launcher's extension
// (.desktop, .sh, .exe, ...).
bool is_program_file(const std::filesystem::path& file);

// The parameters split at blanks outside double quotes, quotes removed.
std::vector<std::string> split_parameters(std::string_view parameters);

}  // namespace platform
