// The printer setup dialog starts from the run's settings, offers each
// printer's own papers, and hands its choice to the run only on OK; the
// settings set a printer up, are read back from it, and are where the print
// dialog starts.
#include "platform/qt/printer_setup_dialog.h"

#include "platform/dc/printer.h"
#include "platform/qt/print_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace {

using platform::qt::PrinterOffer;
using platform::qt::PrinterSettings;
using platform::qt::PrinterSetupDialog;

QPageSize paper(QPageSize::PageSizeId id) { return QPageSize(id); }

// The first offer has an empty name and is the default printer; the last part of each offer is its
// default paper. Both take A4, only the first takes A3, and only laser takes Letter and JIS B4, so
// the tests can tell a paper kept from a paper fallen back to.
std::vector<PrinterOffer> two_printers() {
  return {{"", {paper(QPageSize::A4), paper(QPageSize::A3)}, paper(QPageSize::A4)},
          {"laser", {paper(QPageSize::A4), paper(QPageSize::Letter), paper(QPageSize::JisB4)}, paper(QPageSize::Letter)}};
}

TEST(PrinterSetup, TheDialogStartsFromTheSettingsAndFallsBackToDefaults) {
  // Printer and paper are settled one after the other: "gone" falls back to row 0, yet its A3
  // stays because that printer takes it.
  struct Case {
    PrinterSettings start;
    int printer_row;
    QPageSize::PageSizeId paper_shown;
    bool landscape;
  } cases[] = {
      {{"laser", paper(QPageSize::JisB4), QPageLayout::Landscape}, 1, QPageSize::JisB4, true},
      // A printer the system no longer has: the default printer.
      {{"gone", paper(QPageSize::A3), QPageLayout::Portrait}, 0, QPageSize::A3, false},
      // A paper the printer does not take, or none: the printer's default.
      {{"laser", paper(QPageSize::A3), QPageLayout::Portrait}, 1, QPageSize::Letter, false},
      {{"", QPageSize(), QPageLayout::Portrait}, 0, QPageSize::A4, false},
  };
  for (const Case& c : cases) {
    PrinterSetupDialog dialog(two_printers(), c.start);
    SCOPED_TRACE(c.start.printer.toStdString());
    EXPECT_EQ(dialog.printer_box()->currentIndex(), c.printer_row);
    EXPECT_EQ(dialog.landscape_button()->isChecked(), c.landscape);
    EXPECT_EQ(dialog.portrait_button()->isChecked(), !c.landscape);
    // Read without showing the dialog, so the choice must be complete once it is constructed.
    const PrinterSettings chosen = dialog.chosen();
    EXPECT_EQ(chosen.printer, two_printers()[c.printer_row].name);
    EXPECT_EQ(chosen.paper.id(), c.paper_shown);
    EXPECT_EQ(chosen.orientation, c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  }
}

TEST(PrinterSetup, AnotherPrinterKeepsThePaperOnlyWhenItTakesIt) {
  PrinterSetupDialog dialog(two_printers(), {"", paper(QPageSize::A4), QPageLayout::Portrait});
  EXPECT_EQ(dialog.printer_box()->itemText(0).toStdString(), "通常使うプリンタ");
  EXPECT_EQ(dialog.paper_box()->count(), 2);
  // The paper box now lists laser's three papers. A4 is among them and stays chosen, although
  // laser's own default is Letter.
  dialog.printer_box()->setCurrentIndex(1);
  EXPECT_EQ(dialog.paper_box()->count(), 3);
  EXPECT_EQ(dialog.chosen().paper.id(), QPageSize::A4);
  // Picks JIS B4, the third of laser's papers.
  dialog.paper_box()->setCurrentIndex(2);
  dialog.printer_box()->setCurrentIndex(0);
  EXPECT_EQ(dialog.chosen().paper.id(), QPageSize::A4) << "JIS B4 is not offered: the default paper";
  EXPECT_EQ(dialog.chosen().printer, "");
}

// Runs `act` on the dialog once it is open.
template <typename Dialog>
void when_open(std::function<void(Dialog&)> act) {
  // Call this before the function that opens the dialog. That function blocks in the dialog's own
  // event loop, where the timer fires, and returns once act accepts or rejects.
  QTimer::singleShot(0, [act] {
    // The dialog is made inside the function under test, so it has to be found among the top-level
    // widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<Dialog*>(w); dialog != nullptr && dialog->isVisible()) act(*dialog);
  });
}

TEST(PrinterSetup, OnlyOkChangesTheRunsSettings) {
  // The settings are shared by the whole run, so the test starts from defaults and puts them back
  // at its end.
  platform::qt::printer_settings() = {};
  when_open<PrinterSetupDialog>([](PrinterSetupDialog& d) {
    // Changed before the reject, so a dialog that wrote to the settings at once would be caught.
    d.landscape_button()->setChecked(true);
    d.reject();
  });
  EXPECT_FALSE(platform::qt::printer_setup_dialog());
  EXPECT_EQ(platform::qt::printer_settings().orientation, QPageLayout::Portrait);

  when_open<PrinterSetupDialog>([](PrinterSetupDialog& d) {
    d.landscape_button()->setChecked(true);
    d.accept();
  });
  EXPECT_TRUE(platform::qt::printer_setup_dialog());
  EXPECT_EQ(platform::qt::printer_settings().orientation, QPageLayout::Landscape);
  // OK hands over the paper shown too, though the test picked none.
  EXPECT_TRUE(platform::qt::printer_settings().paper.isValid());
  platform::qt::printer_settings() = {};
}

TEST(PrinterSetup, ThePrintDialogStartsFromTheRunsSettings) {
  platform::qt::printer_settings() = {"", paper(QPageSize::A3), QPageLayout::Landscape};
  QPageLayout shown;
  when_open<QPrintDialog>([&](QPrintDialog& d) {
    // Copied while the dialog is open, for the checks after it has closed.
    shown = d.printer()->pageLayout();
    d.reject();
  });
  EXPECT_EQ(platform::qt::print_dialog(), nullptr);
  EXPECT_EQ(shown.pageSize().id(), QPageSize::A3);
  EXPECT_EQ(shown.orientation(), QPageLayout::Landscape);
  platform::qt::printer_settings() = {};
}

TEST(PrinterSetup, SettingsSetAPrinterUpAndAreReadBackFromIt) {
  QPrinter printer(QPrinter::HighResolution);
  // PDF output needs no installed printer, so the test does not depend on the machine.
  printer.setOutputFormat(QPrinter::PdfFormat);
  // With the full page, width() and height() measure the whole paper, without margins.
  printer.setFullPage(true);
  const QString before = printer.printerName();
  // The unknown printer name is passed over, while paper and orientation still take effect.
  platform::qt::apply_printer_settings({"no such printer", paper(QPageSize::A3), QPageLayout::Landscape}, printer);
  EXPECT_EQ(printer.printerName(), before);
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A3);
  // A3 is 297 by 420 mm upright, so wider than high means landscape.
  EXPECT_GT(printer.width(), printer.height());
  const PrinterSettings back = platform::qt::settings_of(printer);
  EXPECT_EQ(back.printer, "") << "a file has no printer name to keep";
  EXPECT_EQ(back.paper.id(), QPageSize::A3);
  EXPECT_EQ(back.orientation, QPageLayout::Landscape);

  // Orientation is applied even without a paper, so the same A3 page turns upright.
  platform::qt::apply_printer_settings({"", QPageSize(), QPageLayout::Portrait}, printer);
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A3) << "no paper named: the printer's stays";
  EXPECT_LT(printer.width(), printer.height());
}

}  // namespace
