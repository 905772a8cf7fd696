// Exchange text of the 2D CAD program received as poly items with
// smoothed normals; the model then written, with the camera, and the
// exchange text sent back hold only finite numbers.
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/view_under_fuzz.h"
#include "fuzz/written_numbers.h"
#include "xview/core/xview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = fuzz::fresh_view();
  fuzz::put_clipboard_text(data, size);
  std::string text;
  view.ReadClipboardText(text, 0);
  view.ReceiveCadFigure();
  fuzz::require_finite_model(view, {fuzz::PolygonData::kNumbers, text});
  fuzz::require_finite_exchange_text(view);
  return 0;
}
