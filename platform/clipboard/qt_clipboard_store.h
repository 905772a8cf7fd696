#pragma once
// The desktop's clipboard through Qt. Shift-JIS text is offered both as
// its own bytes and as UTF-8 text/plain; a DIB also as an image; any other
// format id as a private MIME type.

#include <memory>

#include "platform/clipboard/clipboard.h"

namespace platform {

// Needs a running QGuiApplication.
std::unique_ptr<ClipboardStore> make_qt_clipboard_store();

// The desktop's clipboard while it lives, made after the QGuiApplication:
// what the program copies other programs paste, and the other way round.
// Its end puts the previous store back before Qt goes.
class DesktopClipboard {
 public:
  DesktopClipboard();
  ~DesktopClipboard();
  DesktopClipboard(const DesktopClipboard&) = delete;
  DesktopClipboard& operator=(const DesktopClipboard&) = delete;

 private:
  std::unique_ptr<ClipboardStore> previous_;
};

}  // namespace platform
