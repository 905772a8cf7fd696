#pragma once
// File Print Preview: Qt's preview of the page the view prints through the
// framework's print, which is empty (the picture is printed by the
// image-print commands). The page is the default printer's paper, A4 when
// there is no printer, changed as the printer setup of the run says.

class QWidget;

// Modal; asks for no printer.
void show_print_preview(QWidget* owner);
