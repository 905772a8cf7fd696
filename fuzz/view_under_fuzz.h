#pragma once
// One 3D view for the fuzz targets that paste into a model: made once with
// its owner window and a Qt application, emptied before every input.

#include <cstddef>
#include <cstdint>

class XView;

namespace fuzz {

// The view with an empty model whose folder is the scratch folder, no web
// cache and a bounded read.
XView& fresh_view();
// Puts the bytes on the clipboard as its plain text, as another program
// would: the block is as long as the bytes, with no terminating NUL.
void put_clipboard_text(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
