// Layer-name files beside a figure.
#include "figure2d/core/figure_handle.h"
#include "figure2d/io/layer_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::write_scratch("input.LAY", data, size);
  OpenedFigure figure;
  // The path passed is the figure's, input.MPW, although the input bytes were written under the
  // name input.LAY.
  riru_read_layer_file(figure.handle(), (fuzz::scratch_folder() + "input.MPW").c_str(), 1);
  return 0;
}
