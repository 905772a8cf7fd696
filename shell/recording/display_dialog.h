#pragma once
// The display dialog (152): three switches of the view.

#include <QDialog>

#include "shell/recording/display_form.h"

class QCheckBox;

class CDlg_Settei : public QDialog {
 public:
  CDlg_Settei(QWidget* parent, const DisplayData& data);
  DisplayData Read() const;

 private:
  QCheckBox *comment_, *mesh_, *jump_;
};
