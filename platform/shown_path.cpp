#include "platform/shown_path.h"

#include "platform/path_map.h"

namespace platform {

std::string shown_path(std::string_view stored) {
  if (stored.empty() || stored.find("://") != std::string_view::npos) return std::string(stored);
  // A file not made yet, or in a folder not made yet, still shows in
  // host form.
  const auto host = host_form(stored);
  if (!host) return std::string(stored);
  std::string text = host_to_stored(host->lexically_normal());
  const char last = stored.back();
  if ((last == '\\' || last == '/') && (text.empty() || text.back() != '/')) text.push_back('/');
  return text;
}

}  // namespace platform
