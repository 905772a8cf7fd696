/*
 * Sets up a high-resolution printer from the system default, or as an A4 PDF writer when there is
 * none, and runs Qt's modal preview on it.
 */
#include "shell/print_preview.h"

#include <QPainter>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/qt/printer_settings.h"

void show_print_preview(QWidget* owner) {
  QPrinter printer(QPrinter::HighResolution);
  const QPrinterInfo system = QPrinterInfo::defaultPrinter();
  if (system.isNull()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
  } else {
    printer.setPrinterName(system.printerName());
    printer.setPageSize(system.defaultPageSize());
  }
  // Comes after the defaults so that the run's own setup has the last word on them.
  platform::qt::apply_printer_settings(platform::qt::printer_settings(), printer);
  QPrintPreviewDialog preview(&printer, owner);
  // One page with nothing drawn on it.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [](QPrinter* page) { QPainter(page).end(); });
  preview.exec();
}
