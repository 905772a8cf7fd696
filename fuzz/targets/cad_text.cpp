// Exchange text of the 2D CAD program received as poly items with
// smoothed normals.
#include "fuzz/fuzz_input.h"
#include "fuzz/view_under_fuzz.h"
#include "xview/core/xview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = fuzz::fresh_view();
  fuzz::put_clipboard_text(data, size);
  view.ReceiveCadFigure();
  return 0;
}
