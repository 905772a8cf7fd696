#include "common/files/url_download.h"

#include "platform/path_map.h"
#include "platform/web/download.h"

#include <utility>

int url_download_file(const char* address, const char* local_name, std::function<bool()> cancelled) {
  if (!address || !local_name || !*local_name || !platform::is_web_address(address)) return 0;
  // Nothing is cached between downloads, so there is no cache entry to drop.
  const auto target = platform::writable_path(local_name);
  if (!target) return 0;
  platform::DownloadLimits limits = platform::download_limits();
  limits.cancelled = std::move(cancelled);
  return platform::download_to_file(address, *target, limits) ? 1 : 0;
}
