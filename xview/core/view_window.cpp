/*
 * Makes the windows of a view and routes their messages. XviewWindowProc finds the view through
 * the window registry, then sends messages below platform::wm::user to OnWindowMessage and the
 * view's own codes to HandleViewMessage. What fits neither range is answered 0 without reaching
 * the view.
 */
#include "xview/core/view_window.h"

#include "xview/core/xview.h"
#include "xview/core/window_registry.h"

namespace {
// The range must cover the JCOM codes of xview.h, which run from 0x5000 to 0x5A03; a code added
// outside it would never get to HandleViewMessage.
constexpr platform::Message kViewCodeFirst = 0x5000;
constexpr platform::Message kViewCodeLast = 0x5FFE;
}  // namespace

platform::WindowHandle CreateViewWindow(platform::WindowHandle owner) {
  platform::WindowDesc desc;
  desc.proc = XviewWindowProc;
  desc.parent = owner;
  desc.rect = {0, 0, 64, 64};
  desc.visible = true;
  return platform::create_window(desc);
}

platform::WindowHandle CreateCommentWindow(platform::WindowHandle owner) {
  platform::WindowDesc desc;
  desc.proc = CommentWindowProc;
  desc.owner = owner;
  desc.rect = {0, 0, 128, 64};
  desc.visible = false;
  return platform::create_window(desc);
}

platform::LResult XviewWindowProc(platform::WindowHandle window, platform::Message message, platform::WParam w,
                                  platform::LParam l) {
  XView* view = XView::FromWindow(window);
  // The view registers its windows only once they are created, so messages sent during creation
  // find no view and get the default handling.
  if (view == nullptr) return platform::default_window_proc(window, message, w, l);
  if (message < platform::wm::user) return view->OnWindowMessage(window, message, w, l);
  if (message >= kViewCodeFirst && message <= kViewCodeLast) return view->HandleViewMessage(window, message, w, l);
  return 0;
}

platform::LResult CommentWindowProc(platform::WindowHandle window, platform::Message message,
                                    platform::WParam w, platform::LParam l) {
  if (message == platform::wm::mouse_move) {
    if (XView* first = FirstRegisteredView()) {
      const platform::WindowRect rect = platform::window_rect(first->comment_window);
      platform::move_window(first->comment_window, {-5000, -5000, rect.width, rect.height});
      first->comment_object = nullptr;
    }
  }
  return platform::default_window_proc(window, message, w, l);
}

XView* XView::FromWindow(platform::WindowHandle window) { return LookUpViewWindow(window); }
