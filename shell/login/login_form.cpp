/*
 * Keeps the sorted staff names, checks the picked one, and chooses which dialogs ask the user: the
 * installed ones, or else a Qt one made on first use.
 */
#include "shell/login/login_form.h"

#include <algorithm>

#include "common/text/heap_string.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "shell/login/login_dialog.h"
#include "shell/login/login_files.h"

LoginForm::LoginForm(const std::string& staff_path) : names_(read_staff_list(staff_path).names) {
  // Names that differ only in letter case compare equal and keep their file order.
  std::stable_sort(names_.begin(), names_.end(), [](const std::string& a, const std::string& b) {
    return str_compare_nocase(a.c_str(), b.c_str()) < 0;
  });
}

bool LoginForm::Accept(const std::string& chosen) const {
  // The match is exact, letter case included, unlike the sort.
  if (!chosen.empty() && std::find(names_.begin(), names_.end(), chosen) != names_.end()) return true;
  platform::message_box(platform::utf8_to_cp932("名前を選んでください。"), platform::utf8_to_cp932("ログイン失敗"));
  return false;
}

namespace {

class QtLoginDialogs : public LoginDialogs {
 public:
  std::optional<LoginChoice> run(const LoginForm& form, int read_only) override {
    LoginDialog dialog(form, read_only);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
  }
};

// Whoever installs dialogs must keep them alive until others, or null, take their place.
LoginDialogs* installed = nullptr;

}  // namespace

LoginDialogs& login_dialogs() {
  static QtLoginDialogs qt;
  return installed != nullptr ? *installed : qt;
}

void set_login_dialogs(LoginDialogs* dialogs) { installed = dialogs; }
