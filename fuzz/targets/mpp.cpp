// Native figure files of the older 16-bit format.
#include "figure2d/core/figure_handle.h"
#include "figure2d/io/figure_files.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::write_scratch("input.MPP", data, size);
  OpenedFigure figure;
  xtob_read(figure.get(), path.c_str(), 0);
  return 0;
}
