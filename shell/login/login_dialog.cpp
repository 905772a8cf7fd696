/*
 * Offers the form's names in a drop-down with a read-only box beside OK and Cancel. OK runs
 * accept, which passes the picked name to the form and closes the dialog only if the form agrees;
 * Cancel goes straight to QDialog::reject. The form is held by reference, so it must outlive the
 * dialog.
 */
#include "shell/login/login_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dc/font_faces.h"
#include "platform/text_codec.h"
#include "shell/widget_text.h"

namespace {

constexpr int kFontPoints = 9;


}  // namespace

LoginDialog::LoginDialog(const LoginForm& form, int read_only, QWidget* parent) : QDialog(parent), form_(form) {
  setWindowTitle(QString());
  setFont(QFont(QString::fromStdString(platform::map_face(platform::utf8_to_cp932("ＭＳ Ｐゴシック")).family),
                kFontPoints));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("自分の名前を選択してください。"), this));
  names_ = new QComboBox(this);
  names_->setEditable(false);
  // Items go in by the form's order, so an item's index is also its index in names(), which
  // choice() relies on.
  for (const std::string& name : form.names()) names_->addItem(from_sjis(name));
  // Nothing is chosen until the user picks a name.
  names_->setCurrentIndex(-1);
  layout->addWidget(names_);
  read_only_ = new QCheckBox(QStringLiteral("読み込み専用で呼び出す"), this);
  read_only_->setChecked(read_only != 0);
  layout->addWidget(read_only_);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  // Enter presses OK and so goes through the same check.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &LoginDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
}

LoginChoice LoginDialog::choice() const {
  LoginChoice chosen;
  // The name comes from the form rather than from the item's text, which keeps its Shift-JIS bytes
  // without converting back. Index -1 leaves it empty.
  const int index = names_->currentIndex();
  if (index >= 0 && static_cast<std::size_t>(index) < form_.names().size())
    chosen.name = form_.names()[static_cast<std::size_t>(index)];
  chosen.read_only = read_only_->isChecked() ? 1 : 0;
  return chosen;
}

void LoginDialog::accept() {
  if (form_.Accept(choice().name)) QDialog::accept();
}
