// The software engine: the faces of the model painted far to near into a
// memory bitmap that is then copied to the main window in one step.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/draw/dib_blocks.h"
#include "common/draw/gdi_draw.h"
#include "common/geometry/indexed_sort.h"
#include "platform/dc/raster_dc.h"
#include "platform/prompts.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/view/window_picture.h"

namespace {

// Paints the model without a depth buffer, by drawing its faces from the farthest to the nearest.
// DrawWithSoftware prepares a memory bitmap with the background, lets PaintFacesSoftware fill it,
// and copies the result to the main window. The face painter collects the faces of the displayed
// trunks, sorts them by depth through an index list, and draws the selection's axes last so that
// they lie on top.
constexpr int kDefaultSoftwareBackground = 0x204000;
constexpr int kSelectedTrunkColour = 0xFFFF;
// Fills the depth slot of a null face; such entries are kept out of the sort and are not drawn.
constexpr double kMissingFace = -2;

}  // namespace

void XView::PaintFacesSoftware(platform::Dc* dc) {
  std::vector<XLeaf*> faces;
  for (int t = 1; t < trunk_count; ++t) {
    const XTrunk* trunk = GetTrunk(t);
    if (trunk == nullptr || trunk->display == 0) continue;
    for (int i = 1; i < trunk->item_count(); ++i) {
      XLeaves* item = trunk->item(i);
      for (int f = 0; f < item->face_count(); ++f) faces.push_back(item->face(f));
    }
  }
  // With no faces at all the selection's axes are not drawn either.
  if (faces.empty()) return;
  UpdateViewAngles();
  std::vector<double> depth(faces.size());
  std::vector<std::int32_t> order(faces.size());
  int unusable = 0;
  for (std::size_t k = 0; k < faces.size(); ++k) {
    depth[k] = faces[k] != nullptr ? faces[k]->ComputeDepth(nullptr, nullptr) : kMissingFace;
    order[k] = static_cast<std::int32_t>(k);
  }
  // Unusable entries go to the front; the rest is sorted farthest first.
  std::stable_partition(order.begin(), order.end(), [&](std::int32_t k) { return faces[k] == nullptr; });
  // After the partition the null faces fill the first places of order, so their count is also the
  // index where the drawable ones begin.
  for (std::int32_t k : order) unusable += faces[k] == nullptr ? 1 : 0;
  std::vector<double> sorted(order.size());
  // Depths are copied into the partitioned order, so that sorted[k] and order[k] speak of the same
  // face when both are sorted.
  for (std::size_t k = 0; k < order.size(); ++k) sorted[k] = depth[order[k]];
  sort_desc_indexed(sorted.data(), order.data(), unusable, static_cast<int>(order.size()));
  // For depths 5, null, 9 the partition gives order 1, 0, 2 and the sort 1, 2, 0; drawing starts
  // at place 1, so face 2 is painted first and face 0 over it.
  for (std::size_t k = unusable; k < order.size(); ++k) faces[order[k]]->DrawGdi(dc);

  XTrunk* selected = GetTrunk(selection[0]);
  // Axes need a trunk index of at least 1, so trunk 0 gets none.
  if (axis_display == 0 || selected == nullptr || selection[0] < 1) return;
  selected->DrawAxesGdi(dc, 7, 500);
  if (selection[1] >= 0 && selection[1] < selected->item_count()) {
    // One length for each of the item's frames 0, 1 and 2.
    constexpr double kItemAxisLengths[3] = {50, 300, 300};
    for (int frame = 0; frame < 3; ++frame)
      selected->item(selection[1])->DrawAxesGdi(dc, 7, kItemAxisLengths[frame], frame);
  }
}

void XView::DrawWithSoftware() {
  if (projection == nullptr || main_dc == nullptr) return;
  // At least one pixel each way, so a window without a size does not ask for an empty bitmap.
  const int width = std::max(projection->screen_width, 1);
  const int height = std::max(projection->screen_height, 1);
  platform::RasterDc* dc = memdc_create(width, height);
  if (dc == nullptr) return;
  const platform::DcRect all{0, 0, width + 1, height + 1};
  // A negative background colour selects the default one.
  gdi_rect_rop(dc, &all, background_colour < 0 ? kDefaultSoftwareBackground : background_colour, 2,
               platform::kRopCopyPen);
  XTrunk* selected = GetTrunk(selection[0]);
  // The override lasts only while the faces are painted; it is set back to 0 right after, so the
  // trunk does not keep the highlight colour.
  if (selected != nullptr) selected->colour_override = kSelectedTrunkColour;
  PaintFacesSoftware(dc);
  if (selected != nullptr) selected->colour_override = 0;
  platform::MemHandle dib = dib_alloc(width, height);
  // The window copy is tried only if the bitmap could be converted; a failure of either step leads
  // to the message below, after the DIB is freed.
  const bool copied = memdc_to_dib(dib, width, height, dc) &&
                      show_dib_in_window(main_dc.get(), dib, projection->origin_x, projection->origin_y);
  platform::mem_free(dib);
  if (!copied) platform::message_box("BitBlt bb", "Disp", platform::kMbOk);
}
