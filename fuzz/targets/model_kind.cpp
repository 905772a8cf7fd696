// A file opened as a model: its bytes unscrambled as a ".peg" file or
// taken as they are, and whether they hold a model at all.
#include <string>

#include "fuzz/fuzz_input.h"
#include "xview/document/model_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const bool peg : {false, true}) static_cast<void>(text_holds_model(model_text_of(bytes, peg)));
  return 0;
}
