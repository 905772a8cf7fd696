// What the scene model asks of its view: paths, the range filter and the
// settings it reads.
#include <cstdlib>
#include <string>

#include "common/files/file_query.h"
#include "common/files/path_resolve.h"
#include "common/text/heap_string.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"


platform::MemHandle XView::RenderToDib(int /*width*/, int /*height*/) { return nullptr; }

int XView::ShowScreenText(const char* command) {
  return bridge ? bridge->ExecScreenTextCommand(command) : 0;
}

const char* XView::ShapeKeyword(int kind) const {
  return kind >= 0 && kind < kShapeKeywordSlots ? shape_keywords[kind] : "";
}

bool XView::MovieFrameSize(int* width, int* height) const {
  if (recording == 0) return false;
  *width = capture.frame_width;
  *height = capture.frame_height;
  return true;
}
