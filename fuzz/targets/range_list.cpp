// Face range lists of area attributes ("1000-.3001;5").
#include <memory>

#include "fuzz/fuzz_input.h"
#include "platform/window/window.h"
#include "xview/core/xview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Window and view are made once, on the first input, and reused.
  static const platform::WindowHandle owner = [] {
    platform::WindowDesc desc;
    desc.rect = {0, 0, 64, 64};
    return platform::create_window(desc);
  }();
  static XView view(owner, nullptr);
  view.ParseRangeList(fuzz::as_text(data, size).c_str());
  // Probes both sides of zero, the step from 999 to 1000, and the largest int.
  for (int value : {-1, 0, 1, 999, 1000, 2147483647}) view.IsInRangeList(value);
  return 0;
}
