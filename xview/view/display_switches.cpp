// Display switches of the view: the wireframe display and the element
// counts of the report overlay.
#include <algorithm>
#include <iterator>

#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

// Refreshes the trunks' display state, flips the wire display and tallies the model for the report
// overlay. The trunk loops start at index 1 and pass over empty slots. The tallies land in
// statistics, cleared first, as four rows of three columns.
int XView::ApplyWireframeSwitch() {
  for (int t = 1; t < trunk_count; ++t)
    if (XTrunk* trunk = GetTrunk(t)) trunk->UpdateDisplayState();
  return 1;
}

void XView::ToggleWireDisplay() {
  wireframe = wireframe != 0 ? 0 : 1;
  // Flag 1 makes SetupProjection run ApplyWireframeSwitch, so the trunks update in this same
  // redraw.
  Redraw(1);
}

void XView::CountModelElements() {
  std::fill(std::begin(statistics), std::end(statistics), 0);
  for (int t = 1; t < trunk_count; ++t) {
    const XTrunk* trunk = GetTrunk(t);
    if (trunk == nullptr) continue;
    const int kind = trunk->display != 0 ? 1 : 0;
    const bool really_shown = trunk->display == 1 && trunk->shown != 0;
    int faces = 0, triangles = 0;
    for (int i = 0; i < trunk->item_count(); ++i) {
      const XLeaves::FaceTally tally = trunk->item(i)->face_tally();
      faces += tally.faces;
      triangles += tally.triangles;
    }
    const int amounts[4] = {1, trunk->item_count() - 1, faces, triangles};
    for (int k = 0; k < 4; ++k) {
      // Column 0 is for trunks with display 0, column 1 for the others: faces (k = 2) of a
      // displayed trunk go to statistics[7].
      statistics[3 * k + kind] += amounts[k];
      if (really_shown) statistics[3 * k + 2] += amounts[k];
    }
  }
  // With the around-only display off the shown flags do not count, so column 2 repeats column 1.
  if (around_only == 0)
    for (int k = 0; k < 4; ++k) statistics[3 * k + 2] = statistics[3 * k + 1];
}
