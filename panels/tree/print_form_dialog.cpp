// CDlgPrintForm: the print form's widgets. Controls carry their template
// ids as object names.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "shell/text_fit.h"
#include "panels/tree/print_form.h"
#include "platform/text_codec.h"
#include "shell/widget_text.h"

namespace tree {
namespace {

constexpr int kTemplate = 161;
constexpr int kTitle = 1130;
constexpr int kClipboardOnly = 1230;
// Tick box id and key box id of each row, in item order. The ids follow no regular step, so they
// cannot be computed from the row index.
constexpr std::array<std::pair<int, int>, kFormRows> kRowIds = {
    {{1092, 1082}, {1107, 1087}, {1108, 1097}, {1109, 1102}, {1093, 1096}, {1112, 1115}, {1118, 1121}, {1124, 1127}}};


}  // namespace

// Copies the form into widgets, runs the dialog and copies the rows back only when it was
// accepted; after a cancel they are as the caller passed them. Texts are turned from Shift-JIS on
// the way in and back again on the way out.
bool run_print_form_dialog(PrintForm& form) {
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("印刷フォーム"));
  dialog.setObjectName(QString::number(kTemplate));
  auto* grid = new QGridLayout(&dialog);
  grid->addWidget(new QLabel(QStringLiteral("印刷項目"), &dialog), 0, 0);
  grid->addWidget(with_id(new QLabel(from_sjis(form.title), &dialog), kTitle), 0, 1, 1, 3);
  auto* rows = new QGroupBox(QStringLiteral("印刷項目の指定"), &dialog);
  auto* rows_grid = new QGridLayout(rows);
  std::array<QCheckBox*, kFormRows> ticks{};
  std::array<QComboBox*, kFormRows> keys{};
  for (int i = 0; i < kFormRows; ++i) {
    const auto [tick_id, key_id] = kRowIds[static_cast<std::size_t>(i)];
    ticks[i] = with_id(new QCheckBox(rows), tick_id);
    // Only a flag of 1 shows as ticked. Any other value shows unticked and comes back as 0 after
    // OK.
    ticks[i]->setChecked(form.rows[i].flag == 1);
    keys[i] = with_id(new QComboBox(rows), key_id);
    keys[i]->setEditable(true);
    // Text typed by the user stays in its own box and is not added to the offered keys.
    keys[i]->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& key : form.keys()) keys[i]->addItem(from_sjis(key));
    // Must follow the addItem calls: the first item added to an empty combo box becomes its
    // current text, so a row without a key would otherwise show the first offered key.
    keys[i]->setEditText(from_sjis(form.rows[i].key));
    // Two groups of four.
    rows_grid->addWidget(ticks[i], i % 4, (i / 4) * 2);
    // Row 5 lands in grid row 1, with its tick in column 2 and its key in column 3.
    rows_grid->addWidget(keys[i], i % 4, (i / 4) * 2 + 1);
  }
  grid->addWidget(rows, 1, 0, 1, 4);
  auto* ok = with_id(new QPushButton(QStringLiteral("OK（印刷＆ク）"), &dialog), 1);
  ok->setDefault(true);
  auto* clip = with_id(new QPushButton(QStringLiteral("クリップアップ"), &dialog), kClipboardOnly);
  auto* cancel = with_id(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), &dialog), 2);
  grid->addWidget(ok, 2, 1);
  grid->addWidget(clip, 2, 2);
  grid->addWidget(cancel, 2, 3);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  // The flag is set before the dialog is accepted, so the caller finds it together with the rows,
  // which are read back just as for OK. It is only ever set to 1 here, so the caller passes in a
  // form where it is 0. Capturing by reference works because exec returns before dialog goes out
  // of scope.
  QObject::connect(clip, &QPushButton::clicked, &dialog, [&] {
    form.clipboard_only = 1;
    dialog.accept();
  });
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return false;
  for (int i = 0; i < kFormRows; ++i) {
    form.rows[i].flag = ticks[i]->isChecked() ? 1 : 0;
    // A key too long for its field is cut on a whole character.
    form.rows[i].key = std::string(fit_sjis(to_sjis(keys[i]->currentText()), kPrintKeyMax));
  }
  return true;
}

}  // namespace tree
