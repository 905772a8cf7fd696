// The interference-check settings dialog's widgets.
#include "panels/interference/kansyou_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "panels/interference/ksd_files.h"
#include "platform/text_codec.h"
#include "shell/widget_text.h"

namespace {

// Template ids of each row: enabled, AND, OR, item name, contents.
constexpr std::array<std::array<int, 5>, kInterferenceRows> kRowIds = {{
    {1271, 1291, 1292, 1262, 1263},
    {1264, 1259, 1260, 1265, 1266},
    {1268, 1261, 1267, 1270, 1269},
    {1275, 1276, 1277, 1272, 1274},
    {1280, 1281, 1282, 1278, 1279},
    {1288, 1289, 1290, 1283, 1284},
}};


// Entry i of the box is items[i]; the key selection, exchanged as a plain index, relies on that
// order.
void fill_combo(QComboBox* box, const std::vector<std::string>& items) {
  box->clear();
  for (const std::string& item : items) box->addItem(from_sjis(item));
}

}  // namespace

// Builds one condition line and records its widgets in rows_, where Push and Pull find them by row
// number. It must therefore have run for all six rows before either is called.
QWidget* CKansyouDLG::MakeRow(int row, const std::array<int, 5>& ids, bool hidden_join) {
  auto* line = new QWidget(this);
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  RowWidgets& w = rows_[static_cast<std::size_t>(row)];
  w.enabled = with_id(new QCheckBox(QStringLiteral("有効"), line), ids[0]);
  w.and_join = with_id(new QRadioButton(QStringLiteral("AND"), line), ids[1]);
  w.or_join = with_id(new QRadioButton(QStringLiteral("OR"), line), ids[2]);
  auto* joins = new QButtonGroup(line);
  joins->addButton(w.and_join, 0);
  joins->addButton(w.or_join, 1);
  w.item = with_id(new QComboBox(line), ids[3]);
  w.item->setEditable(false);
  w.contents = with_id(new QComboBox(line), ids[4]);
  w.contents->setEditable(true);
  // Text typed into the box stays in its edit field and is not added to the list when Enter is
  // pressed.
  w.contents->setInsertPolicy(QComboBox::NoInsert);
  w.item->setMinimumContentsLength(12);
  w.contents->setMinimumContentsLength(16);
  for (QWidget* widget : {static_cast<QWidget*>(w.enabled), static_cast<QWidget*>(w.and_join),
                          static_cast<QWidget*>(w.or_join)}) {
    layout->addWidget(widget);
    // Hides the enable box as well as AND and OR. The hidden widgets still exist and keep their
    // values, so Push and Pull need no special case for such a row.
    widget->setVisible(!hidden_join);
  }
  layout->addWidget(w.item, 1);
  layout->addWidget(w.contents, 1);
  // activated comes from a choice by the user, not from setCurrentIndex, so Push cannot set this
  // off again. Pull goes first because Push rewrites every widget from the form, and edits not yet
  // pulled would be lost.
  connect(w.item, &QComboBox::activated, this, [this, row] {
    Pull();
    form_.OnItemChanged(row);
    Push();
  });
  return line;
}

// Only builds the widgets and their connections. Their values come from Push, which
// run_kansyou_dialog calls once the form has been started.
CKansyouDLG::CKansyouDLG(KansyouForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setWindowTitle(QStringLiteral("干渉チェックコマンド"));
  setObjectName(QString::number(kTemplate));
  auto* top = new QVBoxLayout(this);

  auto* method_box = new QGroupBox(QStringLiteral("チェック方法"), this);
  auto* method_layout = new QVBoxLayout(method_box);
  method_[0] = with_id(new QRadioButton(QStringLiteral("無条件で全ての相互干渉をチェックする"), method_box), 1286);
  method_[1] = with_id(new QRadioButton(QStringLiteral("Ａ群とＢ群の間の干渉をチェックする"), method_box), 1287);
  auto* methods = new QButtonGroup(method_box);
  for (int i = 0; i < 2; ++i) {
    methods->addButton(method_[i], i);
    method_layout->addWidget(method_[i]);
  }
  auto* restore = with_id(new QPushButton(QStringLiteral("色を戻す"), this), 1232);
  auto* method_line = new QHBoxLayout;
  method_line->addWidget(method_box, 1);
  method_line->addWidget(restore);
  top->addLayout(method_line);

  auto* group_a = new QGroupBox(QStringLiteral("Ａ群"), this);
  auto* a_layout = new QVBoxLayout(group_a);
  a_mutual_ = with_id(new QCheckBox(QStringLiteral("Ａ群同士もチェックする"), group_a), 1273);
  a_layout->addWidget(a_mutual_);
  auto* heads = new QHBoxLayout;
  heads->addWidget(new QLabel(QStringLiteral("項目名"), group_a));
  heads->addWidget(new QLabel(QStringLiteral("内容"), group_a));
  a_layout->addLayout(heads);
  // Rows 0 to 2 belong to this group and 3 to 5 to the other. The first row of each has no earlier
  // condition to join to, so its join buttons are hidden.
  for (int r = 0; r < 3; ++r) a_layout->addWidget(MakeRow(r, kRowIds[static_cast<std::size_t>(r)], r == 0));
  top->addWidget(group_a);

  auto* arrow = new QLabel(QStringLiteral("↑\n干渉チェック\n↓"), this);
  arrow->setAlignment(Qt::AlignCenter);
  top->addWidget(arrow);

  auto* group_b = new QGroupBox(QStringLiteral("Ｂ群"), this);
  auto* b_layout = new QVBoxLayout(group_b);
  auto* b_modes = new QButtonGroup(group_b);
  auto* b_line = new QHBoxLayout;
  const char* b_texts[] = {"なし", "下の条件で", "Ａ群以外全て"};
  for (int i = 0; i < 3; ++i) {
    // The loop index is both the id offset and the b_mode value: 0 is id 1294 (none), 1 is 1295
    // (by the conditions below), 2 is 1296 (everything outside the first group).
    b_mode_[i] = with_id(new QRadioButton(QString::fromUtf8(b_texts[i]), group_b), 1294 + i);
    b_modes->addButton(b_mode_[i], i);
    b_line->addWidget(b_mode_[i]);
  }
  b_layout->addLayout(b_line);
  for (int r = 3; r < 6; ++r) b_layout->addWidget(MakeRow(r, kRowIds[static_cast<std::size_t>(r)], r == 3));
  top->addWidget(group_b);

  auto* buttons = new QHBoxLayout;
  auto* load = with_id(new QPushButton(QStringLiteral("呼び出し"), this), 1230);
  auto* save = with_id(new QPushButton(QStringLiteral("記録"), this), 1231);
  auto* ok = with_id(new QPushButton(QStringLiteral("OK"), this), 1);
  auto* cancel = with_id(new QPushButton(QStringLiteral("キャンセル"), this), 2);
  ok->setDefault(true);
  for (QPushButton* b : {load, save, ok, cancel}) buttons->addWidget(b);
  top->addLayout(buttons);

  // Closes with a result that is neither Accepted nor Rejected, so run_kansyou_dialog can tell it
  // apart. Nothing is pulled, so edits in the widgets are dropped.
  connect(restore, &QPushButton::clicked, this, [this] { done(kRestoreColours); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok, &QPushButton::clicked, this, &CKansyouDLG::OnOk);
  connect(load, &QPushButton::clicked, this, [this] {
    Pull();
    // The widgets are rewritten only when load_ksd reports success; otherwise they keep what the
    // user sees.
    if (load_ksd(form_)) Push();
  });
  connect(save, &QPushButton::clicked, this, [this] {
    // Brings the form's controls up to date, since the form knows nothing of edits made in the
    // widgets since the last Pull.
    Pull();
    save_ksd(form_);
  });
}

void CKansyouDLG::Push() {
  const KansyouControls& c = form_.controls;
  const QSignalBlocker block(this);
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    RowWidgets& w = rows_[r];
    // Clearing and refilling the boxes would otherwise send out index and text changes for states
    // that are only half written.
    const QSignalBlocker item_block(w.item), contents_block(w.contents);
    fill_combo(w.item, c.keys);
    // Must follow the refill, because clearing the box loses its selection; -1 leaves nothing
    // selected.
    w.item->setCurrentIndex(c.key_selection[r]);
    fill_combo(w.contents, c.values[r]);
    // Dropping the selection also empties the edit field, so the text has to be set afterwards. It
    // need not be one of the list's entries.
    w.contents->setCurrentIndex(-1);
    w.contents->setEditText(from_sjis(c.contents[r]));
    w.enabled->setChecked(c.enabled[r] != 0);
    (c.join[r] != 0 ? w.or_join : w.and_join)->setChecked(true);
  }
  method_[c.method != 0 ? 1 : 0]->setChecked(true);
  a_mutual_->setChecked(c.a_mutual != 0);
  // A mode outside 0 to 2, such as 5 from a loaded file, selects button 0 instead of indexing past
  // the array.
  b_mode_[c.b_mode >= 0 && c.b_mode <= 2 ? c.b_mode : 0]->setChecked(true);
}

// Copies the widgets into form_.controls only; form_.state changes later, when ReadControls runs.
void CKansyouDLG::Pull() {
  KansyouControls& c = form_.controls;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const RowWidgets& w = rows_[r];
    c.key_selection[r] = w.item->currentIndex();
    // Takes the text shown, not a list index, so typed values count as much as chosen ones.
    c.contents[r] = to_sjis(w.contents->currentText());
    c.enabled[r] = w.enabled->isChecked() ? 1 : 0;
    c.join[r] = w.or_join->isChecked() ? 1 : 0;
  }
  c.method = method_[1]->isChecked() ? 1 : 0;
  c.a_mutual = a_mutual_->isChecked() ? 1 : 0;
  // Tested from the highest button down; with neither 2 nor 1 checked the mode is 0.
  c.b_mode = b_mode_[2]->isChecked() ? 2 : (b_mode_[1]->isChecked() ? 1 : 0);
}

// Values travel in two steps, widgets to controls and controls to state. Both must be done before
// accept, since run_interference_command reads form.state once the dialog has closed.
void CKansyouDLG::OnOk() {
  Pull();
  form_.ReadControls();
  accept();
}

KansyouClosed run_kansyou_dialog(KansyouForm& form, QWidget* parent) {
  CKansyouDLG dialog(form, parent);
  // Start fills the controls from the state and makes the lists, so it has to precede Push, which
  // only shows them.
  form.Start();
  dialog.Push();
  const int result = dialog.exec();
  if (result == QDialog::Accepted) return KansyouClosed::ok;
  if (result == CKansyouDLG::kRestoreColours) return KansyouClosed::restore_colours;
  // Any other result, including closing the window by its frame, counts as cancel.
  return KansyouClosed::cancel;
}
