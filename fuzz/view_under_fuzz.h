#pragma once
// One 3D view for the fuzz targets that paste into a model: made once with
// its owner window and a Qt application, emptied before every input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class XView;

namespace fuzz {

// The view with an empty model whose folder is the scratch folder, no web
// cache, a bounded read and no preview picture at a save.
XView& fresh_view();
// Stops the clock at one moment for the rest of the run, so that what a
// view makes of the time (names for trunks without one) follows from the
// input alone; the start of such names.
std::string_view stop_clock();
// Puts the bytes on the clipboard as its plain text, as another program
// would: the block is as long as the bytes, with no terminating NUL.
void put_clipboard_text(const std::uint8_t* data, std::size_t size);
// The stored path of a name in the scratch folder, which the drive K:
// stands for.
std::string on_scratch_drive(std::string_view name);

}  // namespace fuzz
