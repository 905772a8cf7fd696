// The view printed on one page of the chosen printer: a 4:3 picture across
// the page's width, rendered at no more than 5000 pixels a side and
// stretched to the page. A print that cannot start, or whose picture
// cannot be rendered, is told.
#include <cmath>

#include "common/draw/dib_blocks.h"
#include "platform/dc/printer.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

namespace {

constexpr int kLargestSide = 5000;

}  // namespace

void XView::PrintViewImage(int background) {
  if (!bridge) return;
  std::unique_ptr<platform::Printer> printer = platform::prompter().choose_printer();
  if (!printer) return;
  const int page_width = printer->page_width();
  const int page_height = static_cast<int>(std::lround(page_width * 3.0 / 4.0));
  int width = page_width;
  int height = page_height;
  if (width > kLargestSide) {
    height = static_cast<int>(std::lround(static_cast<double>(height) * kLargestSide / width));
    width = kLargestSide;
  }
  if (height > kLargestSide) {
    width = static_cast<int>(std::lround(static_cast<double>(width) * kLargestSide / height));
    height = kLargestSide;
  }
  // The printer is started before the picture is rendered: a print that
  // cannot start is told at once instead of after seconds of rendering a
  // picture at print size for nothing.
  bool printed = false;
  if (printer->start_document("KOBU Image")) {
    if (platform::Dc* page = printer->start_page(); page != nullptr) {
      platform::MemHandle image = bridge->RenderImage(width, height, background);
      if (image != nullptr) {
        page->set_bk_mode(platform::kBkTransparent);
        dib_draw(page, {0, 0, page_width, page_height}, image, {0, 0, width, height});
        printed = true;
      }
      platform::mem_free(image);
      printer->end_page();
    }
    printer->end_document();
  }
  // The dialog was answered with 印刷: a print that never began must not
  // look done.
  if (!printed)
    platform::message_box(platform::utf8_to_cp932("印刷を始められませんでした。プリンターを確かめてください。"),
                          platform::utf8_to_cp932("イメージの印刷"), platform::kMbOk | platform::kMbIconError);
}
