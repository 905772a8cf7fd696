// Text descriptions of "[text=" pastes and screen-text commands.
#include "fuzz/fuzz_input.h"
#include "scene/bridge/cbusmdl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::as_text(data, size);
  ScreenTextSlot record;
  // The prefix is supplied here, so the input's bytes go straight into the description after it.
  ParseTextRecord(("[text=" + text).c_str(), record, 0x808080);
  // Kept between inputs, so a command may meet what earlier ones left.
  static CBusMDL bridge;
  bridge.ExecScreenTextCommand(text.c_str());
  const int window[2] = {640, 480};
  bridge.RefreshScreenTexts(window);
  return 0;
}
