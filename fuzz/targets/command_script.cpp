// Command scripts and pasted command text, run against a small model with
// items, attributes and pose rows; then every set the text made. The
// model then written, with the camera, and its exchange text hold only
// finite numbers.
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/view_under_fuzz.h"
#include "fuzz/written_numbers.h"
#include "xview/core/xview.h"

namespace {

const char* const kModel =
    "{\r\ntrunk,name=door\r\n{\r\nbox,name=leaf,0,0,0,,,,,,,,,,100,10,200\r\n"
    "atr\tstate\topen\t\t[a]\r\n"
    "pose3\t0\t1.5\t1\topen\tleaf\t1\t2\t3\t4\t5\t6\t[p]\r\n"
    "stage3\t2\t1\tup\t0\t0\t9\t0\t0\t0\t[p]\r\n"
    "trunk,name=handle\r\n{\r\nbox,name=knob\r\n}\r\n}\r\n}\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = fuzz::fresh_view();
  view.ReleaseBlockStack(1);
  view.ParseModelText(kModel);
  const std::string text = fuzz::as_text(data, size);
  view.RunCommandScript(text.c_str(), 0, 1, 1);
  view.ViewCommandCode(text.c_str());
  view.PasteExcomText(text.c_str());
  for (int i = 0; i < static_cast<int>(view.excom_sets.size()); ++i) view.RunExcomSet(i);
  fuzz::require_finite_model(view, {fuzz::PolygonData::kText, text});
  fuzz::require_finite_exchange_text(view);
  view.ClearExcomSets();
  view.ClearPendingLines();
  return 0;
}
