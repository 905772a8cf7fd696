#pragma once
// Windows as the program's code knows them: a handle, a procedure that
// answers messages, a parent or owner, a position, a size and visibility.
// All windows live in one process-wide table of bounded size and belong to
// the UI thread (the thread that created the first window): only that
// thread creates, destroys, moves or sends to them. Any thread may post
// (message_queue.h).

#include <cstdint>
#include <functional>

#include "platform/window/messages.h"

namespace platform {

// A handle names one window for its whole life; its table slot carries a
// generation, so a stale handle is not mistaken for a later window of the
// same slot (until that slot has been used 65535 times).
enum class WindowHandle : std::uint32_t { none = 0 };

constexpr WParam to_wparam(WindowHandle h) { return static_cast<WParam>(h); }
constexpr LParam to_lparam(WindowHandle h) { return static_cast<LParam>(h); }
constexpr WindowHandle window_from_param(std::uintptr_t v) {
  return static_cast<WindowHandle>(static_cast<std::uint32_t>(v));
}

using WindowProc = std::function<LResult(WindowHandle, Message, WParam, LParam)>;

struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowRect&) const = default;
};

struct WindowDesc {
  WindowProc proc = nullptr;  // none: every message goes to default_window_proc
  WindowHandle parent = WindowHandle::none;
  WindowHandle owner = WindowHandle::none;
  WindowRect rect = {};
  bool visible = false;
};

inline constexpr int max_windows = 1024;

// Adds a window and sends it wm::create; a create answer of -1 undoes it.
// none when the table is full, when called off the UI thread or when a
// named parent or owner is not a window.
WindowHandle create_window(WindowDesc desc);

// Sends wm::destroy, then destroys the window's children and owned windows,
// then tells the destroy observers. False for a handle that is no window.
bool destroy_window(WindowHandle h);

// True while h names a live window. Safe from any thread.
bool is_window(WindowHandle h);

// Calls the window's procedure at once and returns its answer; a handler
// may send again, to any window, itself included. 0 for a handle that is
// no window or when called off the UI thread.
LResult send_message(WindowHandle h, Message m, WParam w = 0, LParam l = 0);

// What a procedure answers for messages it does not handle: wm::close
// destroys the window, everything else answers 0.
LResult default_window_proc(WindowHandle h, Message m, WParam w, LParam l);

WindowHandle parent_of(WindowHandle h);
WindowHandle owner_of(WindowHandle h);
// The zero rect for a handle that is no window.
WindowRect window_rect(WindowHandle h);
bool is_visible(WindowHandle h);

// Moves and resizes; sends wm::move (lParam = packed x, y) when the
// position changed and wm::size (wParam 0, lParam = width, height) when the
// size changed.
bool move_window(WindowHandle h, WindowRect rect);
// Sends wm::show_window (wParam 1 shown, 0 hidden) when visibility changes.
bool show_window(WindowHandle h, bool visible);

int window_count();
bool on_ui_thread();

// Called on the UI thread after a window is gone, with its (now dead)
// handle; for services that hold per-window state. Returns an id for
// remove_destroy_observer.
int add_destroy_observer(std::function<void(WindowHandle)> observer);
void remove_destroy_observer(int id);

// Called on the UI thread after a window's rectangle or visibility changed
// (after its own wm::move, wm::size or wm::show_window); for the widgets
// that show windows. Returns an id for remove_placement_observer.
int add_placement_observer(std::function<void(WindowHandle)> observer);
void remove_placement_observer(int id);

}  // namespace platform
