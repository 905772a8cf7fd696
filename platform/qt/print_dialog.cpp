/*
 * Shows Qt's print dialog on a fresh printer set up from the run's settings, writes an accepted
 * choice back to them and hands the printer over for drawing.
 */
#include "platform/qt/print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

#include "platform/qt/printer_settings.h"
#include "platform/text_codec.h"

namespace platform::qt {

std::unique_ptr<Printer> print_dialog() {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setFullPage(true);
  apply_printer_settings(printer_settings(), *printer);
  QPrintDialog dialog(printer.get());
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  // The dialog has put the user's choice into the printer itself; a cancel returned above, with
  // the run's settings untouched.
  printer_settings() = settings_of(*printer);
  const int dpi = printer->resolution();
  return std::make_unique<Printer>(std::move(printer), dpi, [](QPagedPaintDevice& device, std::string_view name) {
    // The device is the QPrinter made above, so the cast holds.
    static_cast<QPrinter&>(device).setDocName(QString::fromStdString(cp932_to_utf8(name)));
  });
}

}  // namespace platform::qt
