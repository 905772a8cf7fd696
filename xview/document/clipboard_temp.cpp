// The clipboard's model text read into a temporary "ClipRef" trunk under
// the root, for callers that take something from it and then drop it.
#include <string>

#include "xview/core/xview.h"

int XView::LoadClipboardAsTemp() {
  excom_current = -1;
  PushFolder(nullptr);
  ReleaseBlockStack(1);
  current_trunk = -1;
  std::string carrier = "trunk,,,,,,,,,,,,,,,,,,,,,,,,,,,,,ClipRef,,";
  ParseModelLine(carrier.data(), 0);
  const int index = current_trunk;
  load_mode = 0;
  std::string text;
  if (index > 0 && ReadClipboardText(text, 1)) ParseModelText(text.c_str());
  PopFolder();
  return index;
}
