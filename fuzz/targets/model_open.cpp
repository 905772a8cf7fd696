// Whole model files opened through a view with their references: the
// input is up to four files separated by form feeds, "model.fig" and the
// "r1.fig" to "r3.fig" its refer, pushref and popref lines may name, all on
// the scratch drive K:. A small read limit keeps each open short; the
// open's own budget for copies still counts every line.
#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "fuzz/view_under_fuzz.h"
#include "xview/core/xview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = fuzz::fresh_view();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::size_t from = 0;
  for (const char* name : {"model.fig", "r1.fig", "r2.fig", "r3.fig"}) {
    const std::size_t end = std::min(bytes.find('\f', from), size);
    fuzz::write_scratch(name, data + from, end - from);
    from = std::min(end + 1, size);
  }
  view.m_xview_read_limit = 2000;
  view.OpenModelFile(fuzz::on_scratch_drive("model.fig").c_str(), 1);
  std::string written;
  view.WriteTrunkTreeText(view.root, &written, 1, 1);
  return 0;
}
