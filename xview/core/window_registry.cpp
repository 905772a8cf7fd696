/*
 * Keeps pairs of window and view in one static vector, built on first use and searched from the
 * front. It holds bare pointers and owns neither side, so a view must take its windows out before
 * it goes.
 */
#include "xview/core/window_registry.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<platform::WindowHandle, XView*>>& registry() {
  static std::vector<std::pair<platform::WindowHandle, XView*>> entries;
  return entries;
}

auto find_entry(platform::WindowHandle window) {
  auto& entries = registry();
  return std::find_if(entries.begin(), entries.end(), [window](const auto& e) { return e.first == window; });
}

}  // namespace

int RegisterViewWindow(platform::WindowHandle window, XView* view) {
  auto& entries = registry();
  // A window already present keeps the view it was first registered with, even when another is
  // passed.
  if (find_entry(window) == entries.end()) entries.emplace_back(window, view);
  return static_cast<int>(entries.size());
}

void UnregisterViewWindow(platform::WindowHandle window) {
  auto& entries = registry();
  if (auto found = find_entry(window); found != entries.end()) entries.erase(found);
}

XView* LookUpViewWindow(platform::WindowHandle window) {
  auto found = find_entry(window);
  return found != registry().end() ? found->second : nullptr;
}

XView* FirstRegisteredView() { return registry().empty() ? nullptr : registry().front().second; }
