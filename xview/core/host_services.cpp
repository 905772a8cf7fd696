// What the scene model asks of its view: paths, the range filter and the
// settings it reads.
#include <cstdlib>
#include <string>

#include "common/files/file_query.h"
#include "common/files/path_resolve.h"
#include "common/text/heap_string.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

int XView::ShowScreenText(const char* command) {
  return bridge ? bridge->ExecScreenTextCommand(command) : 0;
}

const char* XView::ShapeKeyword(int kind) const {
  return kind >= 0 && kind < kShapeKeywordSlots ? shape_keywords[kind] : "";
}

bool XView::MovieFrameSize(int* width, int* height) const {
  if (recording == 0) return false;
  // Fine recording renders each frame at twice the size.
  const int scale = capture.clean != 0 ? 2 : 1;
  *width = capture.frame_width * scale;
  *height = capture.frame_height * scale;
  return true;
}
