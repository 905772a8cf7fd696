#pragma once
// The print dialog of the program's prompter as Qt's print dialog: no page
// selection, no print-to-file box (a PDF printer in the list prints to a
// file); copies and collation belong to the printer's own settings. It
// starts from the run's printer settings and keeps what the user chose.

#include <memory>

#include "platform/dc/printer.h"

namespace platform::qt {

// Modal; null when cancelled.
std::unique_ptr<Printer> print_dialog();

}  // namespace platform::qt
