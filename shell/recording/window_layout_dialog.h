#pragma once
// The window-layout dialog (239): load or record a layout file. Enter
// closes it with OK and nothing done, Escape with Cancel.

#include <QDialog>

class WindowLayoutForm;

class CDlgWinLayout : public QDialog {
 public:
  CDlgWinLayout(QWidget* parent, WindowLayoutForm& form);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  WindowLayoutForm& form_;
};
