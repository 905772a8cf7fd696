#pragma once
// The clipboard by numeric format id. Data travel as movable memory
// blocks: a block handed to clipboard_set_data belongs to the clipboard
// from then on; a block from clipboard_get_data stays the clipboard's and
// is valid until the clipboard is emptied or closed. Format ids are those
// peers exchange (plain text 1, metafile picture 3, DIB 8, Unicode 13);
// registered formats come from the window layer's name registry.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory_blocks.h"

namespace platform {

enum ClipboardFormat : unsigned {
  kClipText = 1,
  kClipBitmap = 2,
  kClipMetafilePicture = 3,
  kClipDib = 8,
  kClipUnicodeText = 13,
};

// Where the clipboard's data live: in the process (tests, headless runs)
// or on the desktop (Qt).
class ClipboardStore {
 public:
  virtual ~ClipboardStore() = default;
  virtual void clear() = 0;
  virtual bool put(unsigned format, const std::vector<std::uint8_t>& bytes) = 0;
  virtual std::optional<std::vector<std::uint8_t>> take(unsigned format) const = 0;
  virtual std::vector<unsigned> formats() const = 0;
};

std::unique_ptr<ClipboardStore> make_memory_clipboard_store();

// Replaces the store (closing and emptying nothing); returns the old one.
std::unique_ptr<ClipboardStore> set_clipboard_store(std::unique_ptr<ClipboardStore> store);

// False while the clipboard is already open.
bool clipboard_open();
bool clipboard_close();
// Removes every format; false when the clipboard is not open.
bool clipboard_empty();
// Puts a block under `format`; the clipboard owns it on success and the
// caller keeps it on failure (not open, dead handle). A metafile picture
// block (MetafilePicture) hands over its metafile as well.
bool clipboard_set_data(unsigned format, MemHandle block);
// The block of a format, or null; needs the clipboard open. A metafile
// picture names a metafile that lives until the clipboard closes.
MemHandle clipboard_get_data(unsigned format);
bool clipboard_has_format(unsigned format);
std::vector<unsigned> clipboard_formats();

}  // namespace platform
