// OM3 files opened as a model: the bridge loads the mesh as the view's one
// imported part, replacing the part of the input before.
#include "fuzz/fuzz_input.h"
#include "fuzz/view_under_fuzz.h"
#include "xview/core/xview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = fuzz::fresh_view();
  fuzz::write_scratch("part.om3", data, size);
  view.OpenModelFile(fuzz::on_scratch_drive("part.om3").c_str(), 1);
  return 0;
}
