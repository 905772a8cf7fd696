/*
 * Turns a stored path into the text to show by mapping it to its host path and back; empty text,
 * anything holding "://" and paths without a host place come back unchanged.
 */
#include "shell/shown_path.h"

#include "platform/path_map.h"

std::string shown_path(std::string_view stored) {
  if (stored.empty() || stored.find("://") != std::string_view::npos) return std::string(stored);
  // A file not made yet still shows in its host folder.
  auto host = platform::find_path(stored);
  if (!host) host = platform::writable_path(stored);
  if (!host) return std::string(stored);
  std::string text = platform::host_to_stored(host->lexically_normal());
  const char last = stored.back();
  if ((last == '\\' || last == '/') && (text.empty() || text.back() != '/')) text.push_back('/');
  return text;
}
