// What the scene model asks of its view: paths, the range filter, the
// action groups and the settings it reads.
#include <cstdlib>
#include <string>

#include "common/files/file_query.h"
#include "common/files/path_resolve.h"
#include "common/media/mmtimer.h"
#include "common/text/heap_string.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

int XView::AddActionGroup(const char* text, XLeaves* /*item*/, const platform::LocalTime& /*stamp*/) {
  actions.waiting_groups.emplace_back(text != nullptr ? text : "");
  return static_cast<int>(actions.waiting_groups.size()) - 1;
}

void XView::StartAnimationTimer() {
  if (timer_slot >= 0 && !mmtimer_running(timer_slot)) mmtimer_start(timer_slot, 1.0 / frames_per_second);
}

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
