// Number and colour texts.
#include <string>

#include "common/text/colour.h"
#include "common/text/decimal_parse.h"
#include "common/text/number_text.h"
#include "common/text/tokenizer.h"
#include "fuzz/fuzz_input.h"

// No result is compared: each parser takes the same text independently, and only a crash or a
// sanitizer's stop fails the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::as_text(data, size);
  text_to_double(text);
  text_to_int(text);
  text_to_hex(text);
  num_parse_grouped(text.c_str());
  rgb_parse(text.c_str());
  const TokSeps seps("\t", ",");
  int pos = 0, len = 0;
  tok_next_rgb(text.c_str(), &pos, &len, seps);
  char buffer[64];
  // Formats the parsed value, so extreme numbers the text spells reach the writer too.
  num_to_text(text_to_double(text), 10, buffer);
  return 0;
}
