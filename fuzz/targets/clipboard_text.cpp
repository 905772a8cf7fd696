// Clipboard text pasted into a model: recognised by its first telling
// line, read as model text, a file reference or exchange text.
#include "fuzz/fuzz_input.h"
#include "fuzz/view_under_fuzz.h"
#include "xview/core/xview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = fuzz::fresh_view();
  fuzz::put_clipboard_text(data, size);
  std::string wrapped;
  view.ReadClipboardText(wrapped, 1);
  view.PasteFromClipboard();
  return 0;
}
