#pragma once
// The desktop shell on Qt: the desktop's URL handler for addresses, files
// and folders; QProcess for programs (no command interpreter).

#include "platform/shell_open.h"

namespace platform::qt {

class DesktopOpener : public DesktopShell {
 public:
  bool open(const std::string& address_or_path) override;
  bool start(const std::filesystem::path& program, const std::vector<std::string>& arguments) override;
};

}  // namespace platform::qt
