#pragma once
// The printer setup dialog: which printer, which paper and which way up
// the next print dialog starts with.

#include <QDialog>
#include <QList>
#include <QPageSize>
#include <QString>

#include <vector>

#include "platform/qt/printer_settings.h"

class QComboBox;
class QRadioButton;

namespace platform::qt {

struct PrinterOffer {
  QString name;  // empty: the system's default printer
  QList<QPageSize> papers;
  QPageSize default_paper;
};

// The system's default printer first, then every installed printer; the
// papers of a printer that reports none are the common cut sizes.
std::vector<PrinterOffer> installed_printers();

class PrinterSetupDialog : public QDialog {
 public:
  // offers must not be empty.
  PrinterSetupDialog(std::vector<PrinterOffer> offers, const PrinterSettings& start, QWidget* parent = nullptr);
  PrinterSettings chosen() const;

  QComboBox* printer_box() const { return printers_; }
  QComboBox* paper_box() const { return papers_; }
  QRadioButton* portrait_button() const { return portrait_; }
  QRadioButton* landscape_button() const { return landscape_; }

 private:
  // Lists the chosen printer's papers, keeping `keep` when it has it, else
  // choosing the printer's default.
  void list_papers(const QPageSize& keep);
  const PrinterOffer& offer() const;

  std::vector<PrinterOffer> offers_;
  QComboBox* printers_;
  QComboBox* papers_;
  QRadioButton* portrait_;
  QRadioButton* landscape_;
};

// Modal, over the active window; true when the run's settings took the
// choice.
bool printer_setup_dialog();

}  // namespace platform::qt
