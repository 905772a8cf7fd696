// The login's and the ledgers' files: "login.txt" naming the shared
// folder, the staff list with its name check, the login dialog's sorted
// list, and the ledger definitions.
#include "shell/login/login_files.h"

#include "fuzz/fuzz_input.h"
#include "shell/ledger/daityou.h"
#include "shell/login/login_form.h"
#include "shell/program_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool mapped = (map_host_drive(), true);
  static_cast<void>(mapped);
  const std::string path = stored_path(fuzz::write_scratch("input.txt", data, size));
  static_cast<void>(read_shared_folder(path));
  const LoginForm form(path);
  static_cast<void>(form.names());
  CDaityou ledgers;
  ledgers.Load(path);
  return 0;
}
