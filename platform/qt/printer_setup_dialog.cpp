/*
 * Builds a list of printers with their papers and lets the user pick printer, paper and
 * orientation from it. The rows of the printer box run parallel to offers_, so the current row is
 * the index of the offer in use, and a change of printer refills the paper box from that offer.
 * The run's settings are read when the dialog opens and written only after it is accepted.
 */
#include "platform/qt/printer_setup_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::qt {
namespace {

QList<QPageSize> common_papers() {
  return {QPageSize(QPageSize::A3), QPageSize(QPageSize::A4), QPageSize(QPageSize::A5), QPageSize(QPageSize::JisB4),
          QPageSize(QPageSize::JisB5), QPageSize(QPageSize::Letter), QPageSize(QPageSize::Legal)};
}

// Leaves an offer with at least one paper and a default that is among them, which list_papers
// relies on to find a row. A printer offering A3 and Letter without a valid default gets A3, the
// first, as A4 is not there.
PrinterOffer offer_of(const QPrinterInfo& info, QString name) {
  PrinterOffer offer{std::move(name), info.supportedPageSizes(), info.defaultPageSize()};
  if (offer.papers.isEmpty()) offer.papers = common_papers();
  if (!offer.default_paper.isValid() || !offer.papers.contains(offer.default_paper))
    offer.default_paper = offer.papers.contains(QPageSize(QPageSize::A4)) ? QPageSize(QPageSize::A4) : offer.papers.front();
  return offer;
}

}  // namespace

std::vector<PrinterOffer> installed_printers() {
  // This entry keeps the list from being empty even with no printer installed. Its name stays
  // empty although the same printer may follow under its own name, so choosing it stores no fixed
  // printer.
  std::vector<PrinterOffer> offers{offer_of(QPrinterInfo::defaultPrinter(), QString())};
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) offers.push_back(offer_of(info, info.printerName()));
  return offers;
}

PrinterSetupDialog::PrinterSetupDialog(std::vector<PrinterOffer> offers, const PrinterSettings& start, QWidget* parent)
    : QDialog(parent), offers_(std::move(offers)) {
  setWindowTitle(QString::fromUtf8("プリンタの設定"));
  printers_ = new QComboBox;
  for (const PrinterOffer& o : offers_)
    printers_->addItem(o.name.isEmpty() ? QString::fromUtf8("通常使うプリンタ") : o.name);
  const auto named = std::find_if(offers_.begin(), offers_.end(),
                                  [&](const PrinterOffer& o) { return o.name == start.printer; });
  // A printer that is gone falls back to row 0. The row is set before the change signal is
  // connected, because the handler uses papers_, which is not made yet.
  printers_->setCurrentIndex(named == offers_.end() ? 0 : static_cast<int>(named - offers_.begin()));
  papers_ = new QComboBox;
  list_papers(start.paper);
  // The old list is still shown when the printer changes.
  connect(printers_, &QComboBox::currentIndexChanged, this,
          [this] { list_papers(papers_->currentData().value<QPageSize>()); });

  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8("プリンタ名(&N):"), printers_);
  form->addRow(QString::fromUtf8("用紙サイズ(&Z):"), papers_);
  portrait_ = new QRadioButton(QString::fromUtf8("縦(&O)"));
  landscape_ = new QRadioButton(QString::fromUtf8("横(&A)"));
  (start.orientation == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);
  auto* way_up = new QGroupBox(QString::fromUtf8("印刷の向き"));
  auto* way_up_layout = new QHBoxLayout(way_up);
  // As children of one group box the two radio buttons exclude each other, so chosen() need ask
  // only one.
  way_up_layout->addWidget(portrait_);
  way_up_layout->addWidget(landscape_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(way_up);
  layout->addWidget(buttons);
}

// A combo box without a current row reports -1, which is taken as the first offer.
const PrinterOffer& PrinterSetupDialog::offer() const { return offers_[std::max(printers_->currentIndex(), 0)]; }

void PrinterSetupDialog::list_papers(const QPageSize& keep) {
  const PrinterOffer& o = offer();
  // Clearing does not touch `keep`: the change handler passes a copy taken out of the box, not a
  // reference into it.
  papers_->clear();
  for (const QPageSize& paper : o.papers) papers_->addItem(paper.name(), QVariant::fromValue(paper));
  const qsizetype kept = o.papers.indexOf(keep);
  // With B5 chosen, a change to a printer that has only A4 and Letter finds no B5 (-1) and selects
  // that printer's default.
  papers_->setCurrentIndex(static_cast<int>(kept >= 0 ? kept : o.papers.indexOf(o.default_paper)));
}

PrinterSettings PrinterSetupDialog::chosen() const {
  PrinterSettings settings;
  settings.printer = offer().name;
  settings.paper = papers_->currentData().value<QPageSize>();
  settings.orientation = landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
  return settings;
}

bool printer_setup_dialog() {
  PrinterSetupDialog dialog(installed_printers(), printer_settings(), QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  printer_settings() = dialog.chosen();
  return true;
}

}  // namespace platform::qt
