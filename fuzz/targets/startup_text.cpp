// The start-up text beside the program: its first line names the start-up
// model, made absolute against the program folder and looked for.
#include "fuzz/fuzz_input.h"
#include "shell/program_paths.h"
#include "shell/startup_search.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool mapped = (map_host_drive(), true);
  static_cast<void>(mapped);
  fuzz::write_scratch("startup.txt", data, size);
  static_cast<void>(find_startup_model(stored_path(fuzz::scratch_folder(), true), "no-program"));
  return 0;
}
