// Native figure files of the current format, and their header alone.
#include "figure2d/core/figure_handle.h"
#include "figure2d/io/figure_files.h"
#include "figure2d/io/mpw_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::write_scratch("input.MPW", data, size);
  OpenedFigure figure;
  xtob_read(figure.get(), path.c_str(), 0);
  double values[513];
  int on[256], lock[256];
  char creator[81];
  xfc_read_mem(path.c_str(), values, on, lock, creator);
  return 0;
}
