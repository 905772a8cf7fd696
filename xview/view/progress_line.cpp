// One-line progress texts written straight onto the main window (green on
// black, a fixed width so a shorter line covers a longer one).
#include <algorithm>
#include <string>

#include "common/draw/dib_blocks.h"
#include "common/draw/gdi_draw.h"
#include "platform/dc/raster_dc.h"
#include "xview/core/xview.h"
#include "xview/view/window_picture.h"

namespace {

// Draws a line of text into a memory bitmap and copies it to the main window at a given row. The
// font is first measured on a small probe, because the bitmap must be sized before anything is
// drawn. The text then goes through a DIB to the window, so the line appears in one step.
constexpr std::size_t kProgressLineBytes = 127;
constexpr int kRowHeight = 19;
constexpr double kTextHeight = 16;
constexpr int kTextColour = 0x00FF00;
constexpr char kGothicFace[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック

}  // namespace

void XView::DrawProgressLine(int x, int row, const char* text) {
  std::string line(text != nullptr ? text : "");
  // Pads or cuts to 127 bytes; a null text becomes all blanks and so wipes the row.
  line.resize(kProgressLineBytes, ' ');
  platform::LogFont font;
  logfont_make(&font, kTextHeight, kGothicFace, nullptr, 0);
  platform::GdiHandle handle = platform::create_font(font);
  platform::DcSize size{0, 0};
  {
    platform::RasterDc probe(1, 1);
    platform::GdiHandle old = probe.select_object(handle);
    size = probe.text_extent(line);
    // The font must be out of the device context before it is deleted below.
    probe.select_object(old);
  }
  platform::delete_object(handle);
  const int width = std::max(size.cx, 1);
  const int height = std::max(size.cy, 1);
  platform::RasterDc* dc = memdc_create(width, height);
  if (dc == nullptr) return;
  gdi_text_out(dc, line.c_str(), 0, 0, kTextHeight, kTextColour, kGothicFace, 0x000000, 0, 0);
  platform::MemHandle dib = dib_alloc(width, height);
  // Rows are 19 pixels apart, so row 2 starts at y = 38.
  if (memdc_to_dib(dib, width, height, dc)) show_dib_in_window(main_dc.get(), dib, x, kRowHeight * row);
  platform::mem_free(dib);
}
