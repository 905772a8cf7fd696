#pragma once
// Open and save dialogs with the system's filter strings
// ("name|pattern;|...||"). The program shows Qt dialogs; tests install
// scripted answers. Paths are Shift-JIS.

#include <optional>
#include <string>
#include <string_view>

struct FileDialogRequest {
  std::string proposed;     // folder and file name offered
  std::string default_ext;  // ".fig"
  std::string filter;       // "KOBU標準(fig)|*.fig;|...||" in Shift-JIS
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen path, or nothing when cancelled.
  virtual std::optional<std::string> open_file(const FileDialogRequest& request) = 0;
  // Asks before replacing an existing file.
  virtual std::optional<std::string> save_file(const FileDialogRequest& request) = 0;
};

FileDialogs& file_dialogs();
// Installs dialogs (not owned); null restores the Qt ones.
void set_file_dialogs(FileDialogs* dialogs);

// The model filter of the open and save dialogs, in Shift-JIS.
std::string model_file_filter();

// "name|pattern;|name|pattern||" as Qt name filters "name (pattern)".
std::string qt_name_filters(std::string_view filter_utf8);
