// The hover pop-up's column layout over attribute texts read from a model:
// the first three bytes are the column widths, the rest three texts
// separated by tab characters.
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "xview/core/xview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int widths[3] = {data[0] % 64, data[1] % 64, data[2] % 64};
  const std::string text = fuzz::as_text(data + 3, size - 3);
  std::string columns[3];
  std::size_t from = 0;
  for (std::string& column : columns) {
    const std::size_t tab = text.find('\t', from);
    column = text.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
    from = tab == std::string::npos ? text.size() : tab + 1;
  }
  const std::string laid = XView::FormatColumns("", columns[0].c_str(), widths[0], columns[1].c_str(), widths[1],
                                                columns[2].c_str(), widths[2]);
  // Every row is exactly the three widths wide, then the line mark.
  const std::size_t row = static_cast<std::size_t>(widths[0] + widths[1] + widths[2]) + 2;
  if (laid.size() % row != 0) __builtin_trap();
  return 0;
}
