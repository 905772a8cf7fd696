#pragma once
// The login dialog: "choose your name" above a sorted drop-down list of the
// staff, a "read only" check box, OK and Cancel.

#include <QDialog>

#include "shell/login/login_form.h"

class QCheckBox;
class QComboBox;

class LoginDialog : public QDialog {
 public:
  LoginDialog(const LoginForm& form, int read_only, QWidget* parent = nullptr);

  LoginChoice choice() const;
  QComboBox* name_list() const { return names_; }
  QCheckBox* read_only_box() const { return read_only_; }

  // OK: ends the dialog only when the form accepts the chosen name.
  void accept() override;

 private:
  const LoginForm& form_;
  QComboBox* names_ = nullptr;
  QCheckBox* read_only_ = nullptr;
};
