// Settings carried as control texts, applied to a figure.
#include "figure2d/core/figure_handle.h"
#include "figure2d/io/control_text_read.h"
#include "figure2d/io/control_text_write.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::as_text(data, size);
  OpenedFigure figure;
  apply_control_text(figure.get(), text.c_str(), true);
  // Both counts are tried whatever the text's length, so the input may hold fewer characters than
  // asked for.
  for (int count : {2, 8}) hex_value(text.c_str(), 0, count);
  // Runs last, on the figure as the input's settings left it.
  control_text_lines(figure.get());
  return 0;
}
