/*
 * Keeps the windows in a fixed array of slots and turns handles into slots under one mutex.
 * Creating, moving, showing and destroying first change the entry under the lock, then release it
 * and tell the window through send_message(), and the observers after that. Procedures and
 * observers therefore run unlocked and may call back into these functions. The first thread to
 * create a window is recorded as the UI thread, and the calls that send messages or change a
 * window refuse other threads.
 */
#include "platform/window/window.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct Entry {
  bool live = false;
  // Set when destruction starts, while the window is still live, so a second destroy_window() from
  // its own wm::destroy handler returns false instead of recursing.
  bool destroying = false;
  std::uint16_t generation = 0;
  std::shared_ptr<const WindowProc> proc;  // shared so a window may destroy itself inside its procedure
  WindowHandle parent = WindowHandle::none;
  WindowHandle owner = WindowHandle::none;
  WindowRect rect;
  bool visible = false;
};

class Table {
 public:
  std::mutex mutex;
  std::array<Entry, max_windows> entries;
  int count = 0;
  // The slot after the last one taken; searching onward from here puts off the reuse of a freed
  // slot and so of its generations.
  int next_free_search = 0;
  // Atomic because it is read without the mutex. Until a window is created it holds the id of no
  // thread, so on_ui_thread() is false everywhere.
  std::atomic<std::thread::id> ui_thread{};
  std::vector<std::pair<int, std::function<void(WindowHandle)>>> observers;
  std::vector<std::pair<int, std::function<void(WindowHandle)>>> placement_observers;
  int next_observer_id = 1;

  // The live entry a handle names, or null; the caller holds the mutex.
  Entry* find(WindowHandle h) {
    const auto value = static_cast<std::uint32_t>(h);
    // The low word is the slot plus one: 0x00020005 means slot 4, generation 2. A low word of 0
    // wraps to a huge index, which the range check rejects.
    const std::uint32_t index = (value & 0xFFFF) - 1;
    if (h == WindowHandle::none || index >= entries.size()) return nullptr;
    Entry& e = entries[index];
    return e.live && e.generation == (value >> 16) ? &e : nullptr;
  }
};

WindowHandle make_handle(std::size_t index, std::uint16_t generation) {
  return static_cast<WindowHandle>((static_cast<std::uint32_t>(generation) << 16) |
                                   static_cast<std::uint32_t>(index + 1));
}

Table& table() {
  static Table t;
  return t;
}

using ObserverList = std::vector<std::pair<int, std::function<void(WindowHandle)>>> Table::*;

int add_observer(ObserverList list, std::function<void(WindowHandle)> observer) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  (t.*list).emplace_back(t.next_observer_id, std::move(observer));
  return t.next_observer_id++;
}

void remove_observer(ObserverList list, int id) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  std::erase_if(t.*list, [id](const auto& o) { return o.first == id; });
}

// Copies the observers first, so one may add or remove observers.
void tell_placement_observers(WindowHandle h) {
  std::vector<std::function<void(WindowHandle)>> observers;
  {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    for (const auto& [id, observer] : t.placement_observers) observers.push_back(observer);
  }
  for (const auto& observer : observers) observer(h);
}

// The first thread that creates a window becomes the UI thread.
bool claim_ui_thread() {
  std::thread::id expected{};
  const auto self = std::this_thread::get_id();
  auto& ui = table().ui_thread;
  // A failed exchange writes the stored id into expected, so the second test lets the owning
  // thread through on later calls.
  return ui.compare_exchange_strong(expected, self) || expected == self;
}

WindowHandle add_entry(WindowDesc& desc) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  if ((desc.parent != WindowHandle::none && !t.find(desc.parent)) ||
      (desc.owner != WindowHandle::none && !t.find(desc.owner)))
    return WindowHandle::none;
  for (int step = 0; step < max_windows; ++step) {
    const int index = (t.next_free_search + step) % max_windows;
    Entry& e = t.entries[index];
    if (e.live) continue;
    // Raising the generation makes handles to the slot's former window fail in find(). It wraps
    // from 0xFFFF to 1, skipping the 0 of a slot not used yet.
    e.generation = static_cast<std::uint16_t>(e.generation == 0xFFFF ? 1 : e.generation + 1);
    e.live = true;
    e.destroying = false;
    e.proc = desc.proc ? std::make_shared<const WindowProc>(std::move(desc.proc)) : nullptr;
    e.parent = desc.parent;
    e.owner = desc.owner;
    e.rect = desc.rect;
    e.visible = desc.visible;
    ++t.count;
    t.next_free_search = (index + 1) % max_windows;
    return make_handle(static_cast<std::size_t>(index), e.generation);
  }
  return WindowHandle::none;
}

// f runs with the mutex held, so it must not send messages or call anything that locks the table;
// callers copy out what they need and act on it afterwards.
template <typename F>
auto with_entry(WindowHandle h, F&& f, decltype(f(std::declval<Entry&>())) missing) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Entry* e = t.find(h);
  return e ? f(*e) : missing;
}

}  // namespace

bool on_ui_thread() { return table().ui_thread.load() == std::this_thread::get_id(); }

WindowHandle create_window(WindowDesc desc) {
  if (!claim_ui_thread()) return WindowHandle::none;
  const WindowHandle h = add_entry(desc);
  // The window is already live here, so its procedure can use the handle during wm::create. An
  // answer of -1 takes the full destroy path, with wm::destroy and the destroy observers.
  if (h != WindowHandle::none && send_message(h, wm::create) == -1) {
    destroy_window(h);
    return WindowHandle::none;
  }
  return h;
}

bool destroy_window(WindowHandle h) {
  if (!on_ui_thread()) return false;
  Table& t = table();
  {
    std::lock_guard lock(t.mutex);
    Entry* e = t.find(h);
    if (!e || e->destroying) return false;
    e->destroying = true;
  }
  send_message(h, wm::destroy);
  // Handlers may create or destroy windows, so the table is searched afresh after each dependent
  // instead of walking a saved list. With A the parent of B and B of C, wm::destroy reaches A, B,
  // C in that order, while the observers hear of C, B, A.
  for (;;) {
    WindowHandle dependent = WindowHandle::none;
    {
      std::lock_guard lock(t.mutex);
      for (std::size_t i = 0; i < t.entries.size() && dependent == WindowHandle::none; ++i) {
        const Entry& e = t.entries[i];
        if (e.live && !e.destroying && (e.parent == h || e.owner == h))
          dependent = make_handle(i, e.generation);
      }
    }
    if (dependent == WindowHandle::none) break;
    destroy_window(dependent);
  }
  std::vector<std::function<void(WindowHandle)>> observers;
  {
    std::lock_guard lock(t.mutex);
    // Still found: the destroying flag has kept nested calls from removing this entry.
    Entry* e = t.find(h);
    e->live = false;
    e->proc.reset();
    --t.count;
    for (const auto& [id, observer] : t.observers) observers.push_back(observer);
  }
  for (const auto& observer : observers) observer(h);
  return true;
}

bool is_window(WindowHandle h) {
  return with_entry(h, [](Entry&) { return true; }, false);
}

LResult send_message(WindowHandle h, Message m, WParam w, LParam l) {
  if (!on_ui_thread()) return 0;
  bool found = false;
  std::shared_ptr<const WindowProc> proc;
  {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (Entry* e = t.find(h)) {
      found = true;
      // This copy keeps the procedure alive through the call even if the handler destroys its
      // window, which resets the entry's own pointer.
      proc = e->proc;
    }
  }
  if (!found) return 0;
  return proc ? (*proc)(h, m, w, l) : default_window_proc(h, m, w, l);
}

LResult default_window_proc(WindowHandle h, Message m, WParam, LParam) {
  if (m == wm::close) destroy_window(h);
  return 0;
}

WindowHandle parent_of(WindowHandle h) {
  return with_entry(h, [](Entry& e) { return e.parent; }, WindowHandle::none);
}

WindowHandle owner_of(WindowHandle h) {
  return with_entry(h, [](Entry& e) { return e.owner; }, WindowHandle::none);
}

WindowRect window_rect(WindowHandle h) {
  return with_entry(h, [](Entry& e) { return e.rect; }, WindowRect{});
}

bool is_visible(WindowHandle h) {
  return with_entry(h, [](Entry& e) { return e.visible; }, false);
}

bool move_window(WindowHandle h, WindowRect rect) {
  if (!on_ui_thread()) return false;
  WindowRect old;
  const bool found = with_entry(h, [&](Entry& e) {
    // The new rectangle is stored before any message goes out, so a wm::move or wm::size handler
    // that calls window_rect() sees the new values.
    old = std::exchange(e.rect, rect);
    return true;
  }, false);
  if (!found) return false;
  if (old.x != rect.x || old.y != rect.y) send_message(h, wm::move, 0, pack_point(rect.x, rect.y));
  if (old.width != rect.width || old.height != rect.height)
    send_message(h, wm::size, 0,
                 make_lparam(static_cast<std::uint16_t>(rect.width), static_cast<std::uint16_t>(rect.height)));
  // Told once even when both position and size changed; an unchanged rectangle sends nothing, yet
  // the call still returns true.
  if (old != rect) tell_placement_observers(h);
  return true;
}

bool show_window(WindowHandle h, bool visible) {
  if (!on_ui_thread()) return false;
  bool was = false;
  const bool found = with_entry(h, [&](Entry& e) {
    was = std::exchange(e.visible, visible);
    return true;
  }, false);
  // Showing a window that is already visible sends nothing and still returns true.
  if (found && was != visible) {
    send_message(h, wm::show_window, visible ? 1 : 0, 0);
    tell_placement_observers(h);
  }
  return found;
}

int window_count() {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  // A window being destroyed counts until its dependents are gone and its slot is released.
  return t.count;
}

int add_destroy_observer(std::function<void(WindowHandle)> observer) {
  return add_observer(&Table::observers, std::move(observer));
}

void remove_destroy_observer(int id) { remove_observer(&Table::observers, id); }

int add_placement_observer(std::function<void(WindowHandle)> observer) {
  return add_observer(&Table::placement_observers, std::move(observer));
}

void remove_placement_observer(int id) { remove_observer(&Table::placement_observers, id); }

}  // namespace platform
