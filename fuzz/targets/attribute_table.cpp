// Attribute tables pasted from the clipboard: a header found among the
// lines, rows applied by id and by the first column's value.
#include <memory>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/clipboard/clipboard.h"
#include "platform/window/window.h"
#include "scene/trunk/xtrunk.h"
#include "xview/attributes/table_clipboard.h"
#include "xview/core/xview.h"

namespace {

XView& View() {
  static const platform::WindowHandle owner = [] {
    platform::WindowDesc desc;
    desc.rect = {0, 0, 320, 240};
    platform::set_clipboard_store(platform::make_memory_clipboard_store());
    return platform::create_window(desc);
  }();
  static const std::unique_ptr<XView> view = std::make_unique<XView>(owner, nullptr);
  return *view;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = View();
  view.ResetModel();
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
