/*
 * Runs the modal settings dialogs behind a replaceable interface. For the data dialogs the
 * caller's struct is copied in and written back only when exec() returns Accepted, so Cancel
 * leaves it as it was. settings_dialogs() chooses between the installed set and the Qt set at each
 * call.
 */
#include "shell/recording/settings_dialogs.h"

#include <QApplication>

#include "shell/recording/avi_format_dialog.h"
#include "shell/recording/display_dialog.h"
#include "shell/recording/window_layout_dialog.h"
#include "shell/recording/window_size_dialog.h"

namespace {

QWidget* dialog_parent() { return QApplication::activeWindow(); }

class QtSettingsDialogs : public SettingsDialogs {
 public:
  bool RunAviFormat(AviFormatData& data) override {
    CAviSizeDLG dialog(dialog_parent());
    dialog.data = data;
    dialog.Show();
    if (dialog.exec() != QDialog::Accepted) return false;
    data = dialog.data;
    return true;
  }
  bool RunWindowSize(WindowSizeData& data) override {
    CSetWinSize dialog(dialog_parent());
    dialog.data = data;
    // Show() fills the widgets from data, so it must follow the assignment; exec() then opens the
    // dialog.
    dialog.Show();
    if (dialog.exec() != QDialog::Accepted) return false;
    data = dialog.data;
    return true;
  }
  bool RunDisplay(DisplayData& data) override {
    CDlg_Settei dialog(dialog_parent(), data);
    if (dialog.exec() != QDialog::Accepted) return false;
    data = dialog.Read();
    return true;
  }
  // The form is passed by reference and acts while the dialog is open, so nothing is copied back.
  bool RunWindowLayout(WindowLayoutForm& form) override {
    CDlgWinLayout dialog(dialog_parent(), form);
    return dialog.exec() == QDialog::Accepted;
  }
};

SettingsDialogs* installed = nullptr;

}  // namespace

SettingsDialogs& settings_dialogs() {
  static QtSettingsDialogs qt_dialogs;
  return installed != nullptr ? *installed : qt_dialogs;
}

// The pointer is only borrowed: the object must stay alive while it is installed.
void set_settings_dialogs(SettingsDialogs* dialogs) { installed = dialogs; }
