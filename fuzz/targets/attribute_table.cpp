// Attribute tables pasted from the clipboard: a header found among the
// lines, rows applied by id and by the first column's value.
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/view_under_fuzz.h"
#include "scene/tree/xtrunk.h"
#include "xview/attributes/table_clipboard.h"
#include "xview/core/xview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = fuzz::fresh_view();
  for (int i = 1; i <= 4; ++i) {
    XTrunk* trunk = view.GetTrunk(view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "t"));
    trunk->id = i;
    if (i > 2) trunk->SetParent(view.GetTrunk(i - 1));
    trunk->PutAttribute("w", "1", "", 1);
  }
  view.selection[0] = 1;
  put_table_text(fuzz::as_text(data, size));
  view.PasteAttributeTable();
  view.m_up_atr_with_unit = 1;
  view.CollectAttributeNames(view.root);
  std::string written;
  view.WriteAttributeRows(&written, view.root, 1);
  return 0;
}
