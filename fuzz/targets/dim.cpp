// Dimension files read beside an empty figure and rebuilt as elements.
#include <cstdint>

#include "figure2d/core/figure_handle.h"
#include "figure2d/io/dim/dim_read.h"
#include "figure2d/io/figure_files.h"
#include "fuzz/fuzz_input.h"

namespace {

// An empty .MPW figure for the dimension file to stand beside.
void write_empty_figure() {
  static bool written = false;
  if (written) return;
  OpenedFigure figure;
  const std::string path = fuzz::scratch_folder() + "input.MPW";
  xtob_write(figure.get(), path.c_str(), 0, 0.0);
  written = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  write_empty_figure();
  fuzz::write_scratch("input.DIM", data, size);
  OpenedFigure figure;
  xtob_dimconv_read(figure.get(), (fuzz::scratch_folder() + "input.MPW").c_str(), 0);
  return 0;
}
