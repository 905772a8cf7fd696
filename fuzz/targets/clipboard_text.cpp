// Clipboard text pasted into a model: recognised by its first telling
// line, read as model text, a file reference or exchange text. The model
// then written, with the camera, and its exchange text hold only finite
// numbers.
#include "fuzz/fuzz_input.h"
#include "fuzz/view_under_fuzz.h"
#include "fuzz/written_numbers.h"
#include "xview/core/xview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = fuzz::fresh_view();
  fuzz::put_clipboard_text(data, size);
  std::string wrapped;
  view.ReadClipboardText(wrapped, 1);
  view.PasteFromClipboard();
  fuzz::require_finite_model(view, {fuzz::PolygonData::kText, wrapped});
  fuzz::require_finite_exchange_text(view);
  return 0;
}
