// Image files dropped on the main window: each goes onto the face under the
// drop point as the drop image. Other files are left to the owner, which
// receives every drop forwarded.
#include <cstring>

#include "platform/window/dropped_files.h"
#include "scene/paste/paste_kind.h"
#include "xview/core/xview.h"
#include "xview/document/line_held_names.h"

namespace {
constexpr int kPasteImage = 2;
}  // namespace

void XView::OnDropFiles(platform::WParam files, platform::LParam point) {
  const platform::DroppedFiles* dropped = platform::dropped_files_of(files);
  if (dropped == nullptr) return;
  for (const std::string& path : dropped->paths) {
    if (path.empty() || path.size() >= sizeof drop_image_file || paste_kind_of(path) != kPasteImage) continue;
    if (refuses_name_no_line_holds(path)) continue;
    std::memcpy(drop_image_file, path.c_str(), path.size() + 1);
    PasteImageAt(point);
  }
}
