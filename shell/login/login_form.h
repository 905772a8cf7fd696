#pragma once
// What the login dialog does, without the toolkit: the names it offers
// (the staff list, sorted as the list box sorts) and its OK step.

#include <optional>
#include <string>
#include <vector>

struct LoginChoice {
  std::string name;   // Shift-JIS
  int read_only = 0;  // the "read only" check box
};

class LoginForm {
 public:
  // Reads the staff list; an unreadable one offers no names.
  explicit LoginForm(const std::string& staff_path);

  // Sorted without regard to letter case.
  const std::vector<std::string>& names() const { return names_; }
  // The OK step: a name of the list ends the dialog; none (or one the list
  // does not hold) is told to the user and keeps it open.
  bool Accept(const std::string& chosen) const;

 private:
  std::vector<std::string> names_;
};

// Runs the login dialog; the program shows a Qt dialog, tests install
// scripted answers.
class LoginDialogs {
 public:
  virtual ~LoginDialogs() = default;
  // The choice on OK, nothing on Cancel. read_only presets the check box.
  virtual std::optional<LoginChoice> run(const LoginForm& form, int read_only) = 0;
};

LoginDialogs& login_dialogs();
// Installs dialogs (not owned); null restores the Qt one.
void set_login_dialogs(LoginDialogs* dialogs);
