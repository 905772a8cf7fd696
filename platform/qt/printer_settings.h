#pragma once
// The printer, paper and orientation the run prints with: set in the
// printer setup dialog, the starting point of every print dialog, and
// taken back from a print dialog the user accepted.

#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QPrinter;

namespace platform::qt {

struct PrinterSettings {
  QString printer;    // empty: the system's default printer
  QPageSize paper;    // invalid: the printer's own default
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// The run's settings.
PrinterSettings& printer_settings();

// Sets the printer up from the settings; a named printer the system no
// longer has leaves the printer's choice alone.
void apply_printer_settings(const PrinterSettings& settings, QPrinter& printer);
// The settings a set-up printer stands for.
PrinterSettings settings_of(const QPrinter& printer);

}  // namespace platform::qt
