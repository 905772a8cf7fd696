// DXF drawings read into a figure.
#include "figure2d/core/figure_handle.h"
#include "figure2d/io/dxf/dxf_reader.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reader takes a path, not bytes, so the input must be on disk before the figure is read.
  const std::string path = fuzz::write_scratch("input.dxf", data, size);
  OpenedFigure figure;
  dxf_read(figure.get(), path.c_str(), 0);
  return 0;
}
