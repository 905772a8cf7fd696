// The Delete key's command: the selected trunk goes, its content with it.
#include "xview/core/xview.h"

int XView::DeleteSelectedTrunk() {
  const int index = selection[0];
  if (index < 1) return 0;
  SelectTrunk(-1, -1, -1);
  DeleteTrunkAt(index, 1);
  Redraw(0);
  return 1;
}
