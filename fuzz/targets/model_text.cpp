// Model text as a file's lines are read into the model: record lines,
// blocks, setting, row, command-set and template lines.
#include <cstdlib>
#include <string>

#include "fuzz/view_under_fuzz.h"
#include "xview/core/xview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = fuzz::fresh_view();
  view.ReleaseBlockStack(1);
  view.load_mode = 1;
  // A file's text as it is, zero bytes included.
  const std::string text(reinterpret_cast<const char*>(data), size);
  view.ParseTextUnder(view.root, text);
  // Every line of a read stays with the read: none waits for the next.
  if (!view.pending_lines.empty()) std::abort();
  view.RemoveNotRealTrunks();
  // The clipboard form writes text only, never the files of references.
  std::string written;
  view.WriteTrunkTreeText(view.root, &written, 1, 1);
  return 0;
}
