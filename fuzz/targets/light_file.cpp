// Lighting and background-colour files read into a view, then written back
// (the writer must cope with whatever values the reader left).
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/view_under_fuzz.h"
#include "panels/lights/light_files.h"
#include "xview/core/xview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = fuzz::fresh_view();
  apply_setting_lines(view, fuzz::as_text(data, size));
  const std::string written = light_file_text(view) + back_colour_file_text(view);
  apply_setting_lines(view, written);
  return 0;
}
