/*
 * Builds the block chart once and sends it to the printer, the clipboard or both. The printer is
 * chosen and its document started before a figure is opened, and that one figure is then refilled
 * for each page. Print failures are told to the user and end only the printing, so the clipboard
 * step and the row count do not depend on them.
 */
#include "panels/tree/chart_print.h"

#include <memory>

#include "common/draw/desktop.h"
#include "figure2d/core/figure_handle.h"
#include "panels/tree/block_chart.h"
#include "panels/tree/chart_figure.h"
#include "platform/dc/printer.h"
#include "platform/prompts.h"

namespace tree {
namespace {

// "印刷", "適合するオブジェクトは有りませんでした。", Shift-JIS.
constexpr char kPrintCaption[] = "\x88\xf3\x8d\xfc";
constexpr char kNothingQualifies[] =
    "\x93\x4b\x8d\x87\x82\xb7\x82\xe9\x83\x49\x83\x75\x83\x57\x83\x46\x83\x4e\x83\x67\x82\xcd\x97\x4c\x82\xe8\x82"
    "\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42";
constexpr char kDocumentName[] = "PLON Block Chart";

// The chosen printer with its document started; null when cancelled or
// failed (the failure told).
std::unique_ptr<platform::Printer> open_printer() {
  // A cancelled choice returns null without a message. A printer that is returned has its document
  // started, so the caller has to end it.
  std::unique_ptr<platform::Printer> printer = platform::prompter().choose_printer();
  if (!printer) return nullptr;
  if (!printer->start_document(kDocumentName)) {
    platform::message_box("Start Doc Error !", "", platform::kMbOk);
    return nullptr;
  }
  return printer;
}

// Holds the figure open and locked for its lifetime. handle_ must stay declared before ctx_, whose
// initialiser reads it. Copying is barred because two owners would unlock and close the same
// handle.
class Figure {
 public:
  Figure() : handle_(riru_open()), ctx_(handle_ != nullptr ? riru_lock(handle_) : nullptr) {}
  ~Figure() {
    if (handle_ == nullptr) return;
    riru_unlock(handle_);
    riru_close(handle_);
  }
  Figure(const Figure&) = delete;
  Figure& operator=(const Figure&) = delete;
  FigureContext* get() const { return ctx_; }

 private:
  FigureHandle handle_;
  FigureContext* ctx_;
};

}  // namespace

int make_block_chart(XView& view, XTrunk& top, const std::vector<std::string>& keys, int mode) {
  const BlockChart chart = build_block_chart(view, top, keys);
  if (chart.rows == 0) {
    platform::message_box(kNothingQualifies, kPrintCaption, platform::kMbOk);
    return 0;
  }
  // The bits are independent: mode 3 prints and copies, mode 2 goes straight to the clipboard.
  if ((mode & kChartPrint) != 0) {
    if (std::unique_ptr<platform::Printer> printer = open_printer()) {
      Figure figure;
      if (FigureContext* ctx = figure.get()) {
        prepare_chart_figure(ctx);
        for (const ChartPage& page : chart.pages) {
          lay_out_chart_page(ctx, page);
          platform::Dc* dc = printer->start_page();
          if (dc == nullptr) {
            platform::message_box("HDC Error !", "", platform::kMbOk);
            break;
          }
          draw_chart_page(ctx, *dc);
          printer->end_page();
        }
      }
      // Reached after a failed page or a missing figure context as well, so a started document is
      // ended on each of these paths.
      printer->end_document();
    }
  }
  if ((mode & kChartClipboard) != 0) clipboard_put_text(chart.text.c_str(), 0);
  return chart.rows;
}

}  // namespace tree
