// Action texts of model items and the hit and camera events made from them:
// the click-action split, action groups, tags, trailing conditions and
// camera events.
#include <string>

#include "common/text/heap_string.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/view_under_fuzz.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XView& view = fuzz::fresh_view();
  const std::string text = fuzz::as_text(data, size);
  const double corner[3] = {0, 0, 0};
  const int acting = view.CreateBoxTrunk(corner, 100, 100, 100, 0, 0x808080);
  const int other = view.CreateBoxTrunk(corner, 50, 50, 50, 0, 0x808080);
  for (const int t : {acting, other}) {
    COBJECTA& record = view.GetTrunk(t)->item(1)->record();
    record.action = str_set(record.action, text.c_str());
    record.name.Set("bell");
    record.camera_flags = 3;
  }
  view.StartItemActions(acting, 1, 0);
  const std::string place = std::to_string(acting) + ";1;";
  view.AddActionGroup(text.c_str(), view.GetTrunk(acting)->item(1), view.GetNow());
  view.RunHitAction(ScheduledEvent{kEventHit, 1, place + text, view.GetNow()});
  view.StartCameraEvent(ScheduledEvent{kEventCamera, 1, place + text, view.GetNow()});
  view.StepAnimation(view.GetNow());
  view.StopActions();
  return 0;
}
