// Model text as a file's lines are read into the model: record lines,
// blocks, setting, row, command-set and template lines.
#include <memory>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/window/window.h"
#include "xview/core/xview.h"

namespace {

XView& View() {
  static const platform::WindowHandle owner = [] {
    platform::WindowDesc desc;
    desc.rect = {0, 0, 320, 240};
    return platform::create_window(desc);
  }();
  static const std::unique_ptr<XView> view = [] {
    auto made = std::make_unique<XView>(owner, nullptr);
    // No downloads: web references find no cache folder.
    made->work_folder[0] = '\0';
    // Copy lines multiply quickly; the read limit ends a read as it does a
    // preview's, after the line that passes it.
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
  view.load_mode = 1;
  const std::string text = fuzz::as_text(data, size);
  view.PushBlock(view.root, "");
  std::string open = "{";
  view.ParseModelLine(open.data(), 0);
  view.ParseModelText(text.c_str());
  std::string close = "}";
  view.ParseModelLine(close.data(), 0);
  view.PopBlock("");
  view.RemoveNotRealTrunks();
  // The clipboard form writes text only, never the files of references.
  std::string written;
  view.WriteTrunkTreeText(view.root, &written, 1, 1);
  view.ClearPendingLines();
  return 0;
}
