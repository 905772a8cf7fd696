/*
 * Holds the run's one set of printer settings and carries settings to and from a QPrinter.
 */
#include "platform/qt/printer_settings.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace platform::qt {

PrinterSettings& printer_settings() {
  static PrinterSettings settings;
  return settings;
}

void apply_printer_settings(const PrinterSettings& settings, QPrinter& printer) {
  // An empty name would switch the QPrinter to PDF output, and a valid one would switch a PDF
  // printer to native output, so both cases skip the name.
  if (!settings.printer.isEmpty() && printer.outputFormat() == QPrinter::NativeFormat &&
      !QPrinterInfo::printerInfo(settings.printer).isNull())
    printer.setPrinterName(settings.printer);
  if (settings.paper.isValid()) printer.setPageSize(settings.paper);
  printer.setPageOrientation(settings.orientation);
}

PrinterSettings settings_of(const QPrinter& printer) {
  PrinterSettings settings;
  if (printer.outputFormat() == QPrinter::NativeFormat) settings.printer = printer.printerName();
  settings.paper = printer.pageLayout().pageSize();
  settings.orientation = printer.pageLayout().orientation();
  return settings;
}

}  // namespace platform::qt
