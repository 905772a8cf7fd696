// Scrambled model files and images, unscrambled in place.
#include <vector>

#include "common/scramble/peg_scramble.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<char> buffer(data, data + size);
  // The zero counts in the buffer's size but not in the text's length: five input bytes pass 6 and
  // 5.
  buffer.push_back('\0');
  peg_unscramble(buffer.data(), static_cast<int>(buffer.size()), static_cast<int>(size));
  // Starts from the input again, as the call above changes its buffer in place.
  std::vector<char> header(data, data + size);
  peg_header_key(header.data(), static_cast<int>(header.size()));
  return 0;
}
