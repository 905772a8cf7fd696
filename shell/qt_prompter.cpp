/*
 * Turns a message-box style number into a Qt box and the clicked button back into the platform's
 * answer number. The style is split by masks into buttons and icon, and kButtons links Qt's
 * buttons with the answers in both directions. The printer requests go straight to the platform's
 * Qt dialogs.
 */
#include "shell/qt_prompter.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/qt/print_dialog.h"
#include "platform/qt/printer_setup_dialog.h"
#include "platform/text_codec.h"
#include "shell/widget_text.h"

namespace {

struct ButtonAnswer {
  QMessageBox::StandardButton button;
  int answer;
};

// Read by answer to find the default button and by button to translate the click. A button that
// buttons_of can offer needs a row here, or its click would be reported as the style's last
// answer.
constexpr ButtonAnswer kButtons[] = {
    {QMessageBox::Ok, platform::kIdOk},         {QMessageBox::Cancel, platform::kIdCancel},
    {QMessageBox::Abort, platform::kIdAbort},   {QMessageBox::Retry, platform::kIdRetry},
    {QMessageBox::Ignore, platform::kIdIgnore}, {QMessageBox::Yes, platform::kIdYes},
    {QMessageBox::No, platform::kIdNo},
};

QMessageBox::StandardButtons buttons_of(unsigned style) {
  // The style holds several choices in one number, so the mask has to come before the comparison.
  // Sets without a case of their own get a lone OK.
  switch (style & platform::kMbButtonsMask) {
    case platform::kMbOkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case platform::kMbAbortRetryIgnore:
      return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case platform::kMbYesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case platform::kMbYesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case platform::kMbRetryCancel:
      return QMessageBox::Retry | QMessageBox::Cancel;
    default:
      return QMessageBox::Ok;
  }
}

QMessageBox::Icon icon_of(unsigned style) {
  switch (style & platform::kMbIconMask) {
    case platform::kMbIconError:
      return QMessageBox::Critical;
    case platform::kMbIconQuestion:
      return QMessageBox::Question;
    case platform::kMbIconWarning:
      return QMessageBox::Warning;
    case platform::kMbIconInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

int QtPrompter::message_box(std::string_view text, std::string_view caption, unsigned style) {
  QMessageBox box(icon_of(style), from_sjis(caption), from_sjis(text), buttons_of(style), QApplication::activeWindow());
  // The style names its default as an answer, while Qt wants a button, hence the search through
  // the table. With no matching row the box keeps Qt's own choice.
  const int fallback = platform::default_answer(style);
  for (const ButtonAnswer& b : kButtons)
    if (b.answer == fallback) box.setDefaultButton(b.button);
  const auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const ButtonAnswer& b : kButtons)
    if (b.button == chosen) return b.answer;
  // Closed without a button (also when a quit signal cancels it): the
  // last button, the way out every style offers.
  return platform::last_answer(style);
}

std::unique_ptr<platform::Printer> QtPrompter::choose_printer() { return platform::qt::print_dialog(); }

bool QtPrompter::printer_setup() { return platform::qt::printer_setup_dialog(); }
