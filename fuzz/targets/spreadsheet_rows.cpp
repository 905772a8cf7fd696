// Rows a client program sends: model text, moves, attributes, deletions.
#include <memory>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/clipboard/clipboard.h"
#include "platform/window/window.h"
#include "scene/trunk/xtrunk.h"
#include "xview/core/xview.h"

namespace {

XView& View() {
  static const platform::WindowHandle owner = [] {
    platform::WindowDesc desc;
    desc.rect = {0, 0, 320, 240};
    platform::set_clipboard_store(platform::make_memory_clipboard_store());
    return platform::create_window(desc);
  }();
  static const std::unique_ptr<XView> view = [] {
    auto made = std::make_unique<XView>(owner, nullptr);
    made->work_folder[0] = '\0';
    made->m_xview_read_limit = 5000;
    return made;
  }();
  return *view;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = View();
  view.ResetModel();
  view.ReleaseBlockStack(1);
  for (int i = 1; i <= 4; ++i) {
    XTrunk* trunk = view.GetTrunk(view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "t"));
    if (i > 2) trunk->SetParent(view.GetTrunk(i - 1));
    trunk->AddItem();
  }
  int first = 0, second = 0;
  view.ApplySpreadsheetData(fuzz::as_text(data, size).c_str(), &first, &second);
  view.ClearPendingLines();
  return 0;
}
