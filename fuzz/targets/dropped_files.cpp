// File names dropped on the 3D window, one a line, as the window host hands
// them over (host names, or "file:" URIs decoded to them, made stored
// paths); images among them are pasted on the box under the drop point.
#include <algorithm>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/view_under_fuzz.h"
#include "platform/file_uri.h"
#include "platform/path_map.h"
#include "platform/window/dropped_files.h"
#include "xview/core/xview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = fuzz::fresh_view();
  const double corner[3] = {-200, -200, -200};
  view.CreateBoxTrunk(corner, 400, 400, 400, 0, 0x0000FF);
  view.SetCamera({0, -2000, 0}, {0, 0, 0}, 55, 0);
  const std::string text = fuzz::as_text(data, size);
  platform::DroppedFiles dropped;
  std::size_t from = 0;
  while (from < text.size() && dropped.paths.size() < 16) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const std::string line = text.substr(from, end - from);
    const std::string host = platform::file_uri_host_name(line).value_or(line);
    std::string stored = platform::host_to_stored(std::filesystem::path(host));
    std::replace(stored.begin(), stored.end(), '/', '\\');
    dropped.paths.push_back(std::move(stored));
    from = end + 1;
  }
  view.OnDropFiles(platform::to_wparam(dropped), platform::pack_point(160, 120));
  return 0;
}
