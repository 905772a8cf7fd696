/*
 * Runs a print job on one paged device: the document is named, a PdfDc is opened on the device,
 * and pages are handed out one at a time as drawing targets. A non-null dc_ marks an open
 * document, so calls go start_document, then start_page and end_page per page, then end_document.
 */
#include "platform/dc/printer.h"

#include <QPageSize>
#include <QPdfWriter>

#include "platform/prompts.h"
#include "platform/text_codec.h"

namespace platform {

Printer::Printer(std::unique_ptr<QPagedPaintDevice> device, int dpi,
                 std::function<void(QPagedPaintDevice&, std::string_view)> name_document)
    : device_(std::move(device)), dpi_(dpi), name_document_(std::move(name_document)) {}

// Closes a document still open while device_ is alive, since dc_ draws on it without owning it.
Printer::~Printer() { end_document(); }

bool Printer::start_document(std::string_view name) {
  if (dc_) return false;
  if (name_document_) name_document_(*device_, name);
  dc_ = std::make_unique<PdfDc>(*device_, dpi_);
  if (dc_->ok()) return true;
  // Dropping the dead target keeps start_page from handing it out.
  dc_.reset();
  return false;
}

Dc* Printer::start_page() {
  if (!dc_ || page_open_) return nullptr;
  // The first page opens with the document.
  if (pages_ > 0 && !dc_->new_page()) return nullptr;
  ++pages_;
  page_open_ = true;
  return dc_.get();
}

bool Printer::end_page() {
  const bool was_open = page_open_;
  page_open_ = false;
  return was_open;
}

bool Printer::end_document() {
  if (!dc_) return false;
  const bool written = dc_->finish();
  dc_.reset();
  return written;
}

std::unique_ptr<Printer> make_pdf_printer(const std::string& path, int dpi, QSizeF page_mm) {
  auto writer = std::make_unique<QPdfWriter>(QString::fromStdString(path));
  writer->setResolution(dpi);
  writer->setPageSize(QPageSize(page_mm, QPageSize::Millimeter));
  writer->setPageMargins(QMarginsF(0, 0, 0, 0));
  return std::make_unique<Printer>(std::move(writer), dpi, [](QPagedPaintDevice& device, std::string_view name) {
    // The cast holds because this callback is only ever paired with the QPdfWriter made above.
    static_cast<QPdfWriter&>(device).setTitle(QString::fromStdString(cp932_to_utf8(name)));
  });
}

// Without a print dialog nothing is printed nor set up (defined here, beside the
// printer, since the prompts sit below the drawing targets).
std::unique_ptr<Printer> Prompter::choose_printer() { return nullptr; }
bool Prompter::printer_setup() { return false; }

}  // namespace platform
