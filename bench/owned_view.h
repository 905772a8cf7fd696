#pragma once
// A 3D view in an owner window of its own, for the benchmarks of the view.
// Members go in reverse order, so the view goes before its window.

#include "platform/window/window.h"
#include "xview/core/xview.h"

namespace bench {

struct OwnedView {
  struct Window {
    platform::WindowHandle handle;
    ~Window() { platform::destroy_window(handle); }
  };
  static Window make_window(int width, int height) {
    platform::WindowDesc desc;
    desc.rect = {0, 0, width, height};
    return Window{platform::create_window(desc)};
  }

  OwnedView(int width, int height) : owner(make_window(width, height)), view(owner.handle, nullptr) {}
  OwnedView(const OwnedView&) = delete;
  OwnedView& operator=(const OwnedView&) = delete;

  Window owner;
  XView view;
};

}  // namespace bench
