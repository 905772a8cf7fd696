// The window's picture on the clipboard as a packed 24-bit DIB.
#include "common/draw/dib_blocks.h"
#include "platform/clipboard/clipboard.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

// Returns 1 only when the clipboard has taken the picture; each failure after the allocation frees
// the block first.
int XView::CopyImageToClipboard() {
  sub_CO3duGLModelar* model = bridge ? bridge->Modelar() : nullptr;
  if (model == nullptr) return 0;
  _R3idViewport viewport{};
  model->GetViewport(viewport);
  platform::MemHandle dib = dib_alloc(viewport.width, viewport.height);
  void* data = platform::mem_lock(dib);
  if (data == nullptr) return platform::mem_free(dib), 0;
  bridge->DrawToDib(dib_bits(data), dib_stride(viewport.width, 3) * viewport.height);
  // The block is unlocked before it is handed over, since the clipboard expects an unlocked
  // handle.
  platform::mem_unlock(dib);
  if (!platform::clipboard_open()) return platform::mem_free(dib), 0;
  platform::clipboard_empty();
  const bool placed = platform::clipboard_set_data(platform::kClipDib, dib);
  platform::clipboard_close();
  // Once placed, the block belongs to the clipboard and must not be freed here.
  if (!placed) platform::mem_free(dib);
  return placed ? 1 : 0;
}
