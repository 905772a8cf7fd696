#pragma once
// The printer the print dialog chose: a paged device (a printer, or a PDF
// file when printing to a file) drawn through a device context, page by
// page, in device pixels.

#include <QPagedPaintDevice>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dc/pdf_dc.h"

namespace platform {

class Printer {
 public:
  // name_document gives the document its name before the first page.
  Printer(std::unique_ptr<QPagedPaintDevice> device, int dpi,
          std::function<void(QPagedPaintDevice&, std::string_view)> name_document);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  int page_width() const { return device_->width(); }
  int page_height() const { return device_->height(); }

  // False when the device cannot be drawn on.
  bool start_document(std::string_view name);
  // The page's drawing target; null without a document or when no further
  // page can be started.
  Dc* start_page();
  bool end_page();
  // Closes the document; true when it was written.
  bool end_document();

 private:
  std::unique_ptr<QPagedPaintDevice> device_;
  int dpi_;
  std::function<void(QPagedPaintDevice&, std::string_view)> name_document_;
  std::unique_ptr<PdfDc> dc_;
  int pages_ = 0;
  bool page_open_ = false;
};

// A printer that writes the pages into a PDF file at the resolution, on
// pages of the size in millimetres without margins.
std::unique_ptr<Printer> make_pdf_printer(const std::string& path, int dpi, QSizeF page_mm);

}  // namespace platform
