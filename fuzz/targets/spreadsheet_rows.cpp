// Rows a client program sends: model text, moves, attributes, deletions.
// The model then written, with the camera, and its exchange text hold
// only finite numbers.
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/view_under_fuzz.h"
#include "fuzz/written_numbers.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = fuzz::fresh_view();
  view.ReleaseBlockStack(1);
  for (int i = 1; i <= 4; ++i) {
    XTrunk* trunk = view.GetTrunk(view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "t"));
    if (i > 2) trunk->SetParent(view.GetTrunk(i - 1));
    trunk->AddItem();
  }
  int first = 0, second = 0;
  const std::string text = fuzz::as_text(data, size);
  view.ApplySpreadsheetData(text.c_str(), &first, &second);
  fuzz::require_finite_model(view, {fuzz::PolygonData::kText, text});
  fuzz::require_finite_exchange_text(view);
  view.ClearPendingLines();
  return 0;
}
