/*
 * Puts WindowSizeData on screen in four groups and reads it back through one of four closing
 * paths. Callers set data, call Show() and then run the dialog. The three group buttons and
 * accept() all end in Close(), which reads the choices, takes the edits of that path and marks
 * them in data.changes. data is both input and result, so it is meant to be read after an accepted
 * close.
 */
#include "shell/recording/window_size_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/recording/dialog_widgets.h"
#include "shell/widget_text.h"

namespace {

void add_xy(QHBoxLayout* row, QWidget* parent, QLineEdit* x, QLineEdit* y) {
  row->addWidget(new QLabel(QStringLiteral("Ｘ"), parent));
  row->addWidget(x);
  row->addWidget(new QLabel(QStringLiteral("Ｙ"), parent));
  row->addWidget(y);
}

QPushButton* group_ok(QWidget* parent, int id) { return with_id(new QPushButton(QStringLiteral("ＯＫ"), parent), id); }

}  // namespace

CSetWinSize::CSetWinSize(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("ﾀﾞｲｱﾛｸﾞ"));
  // The edits get ids 1047 to 1053 in the order of WindowSizeEdit, so the folder, index 2, is
  // 1049. They start as children of the dialog and move to a group box when its layout takes them
  // in.
  for (int i = 0; i < 7; ++i) edits_[static_cast<std::size_t>(i)] = with_id(new QLineEdit(this), 1047 + i);
  auto* column = new QVBoxLayout(this);

  auto* window = new QGroupBox(QStringLiteral("画面サイズ"), this);
  auto* window_rows = new QVBoxLayout(window);
  window_rows->addWidget(new QLabel(QStringLiteral("ウィンドウサイズ"), window));
  auto* window_row = row_of(window_rows);
  add_xy(window_row, window, edits_[kEditWindowX], edits_[kEditWindowY]);
  auto* apply_size = group_ok(window, 1232);
  connect(apply_size, &QPushButton::clicked, this, &CSetWinSize::OnApplySize);
  window_row->addWidget(apply_size);
  column->addWidget(window);

  auto* image = new QGroupBox(QStringLiteral("イメージファイル書き出し設定"), this);
  auto* image_rows = new QVBoxLayout(image);
  image_rows->addWidget(new QLabel(QStringLiteral("イメージを記録するフォルダ名"), image));
  image_rows->addWidget(edits_[kEditFolder]);
  image_rows->addWidget(new QLabel(label_text(QStringLiteral("データの下から相対的に\r\n同じ場所は  .  (点ひとつ)")), image));
  auto* kinds = row_of(image_rows);
  kinds->addWidget(new QLabel(QStringLiteral("種類"), image));
  kinds->addWidget(bmp_ = with_id(new QCheckBox(QStringLiteral(".BMP"), image), 1248));
  kinds->addWidget(png_ = with_id(new QCheckBox(QStringLiteral(".PNG"), image), 1249));
  kinds->addWidget(transparent_ = with_id(new QCheckBox(QStringLiteral("背景透過"), image), 1250));
  image_rows->addWidget(new QLabel(QStringLiteral("イメージのサイズ"), image));
  add_xy(row_of(image_rows), image, edits_[kEditImageX], edits_[kEditImageY]);
  auto* naming = row_of(image_rows);
  naming->addWidget(new QLabel(QStringLiteral("イメージの名前"), image));
  naming->addWidget(same_name_ = with_id(new QCheckBox(QStringLiteral("ファイルと同じ"), image), 1251));
  auto* apply_image = group_ok(image, 1230);
  connect(apply_image, &QPushButton::clicked, this, &CSetWinSize::OnApplyImage);
  naming->addWidget(apply_image);
  column->addWidget(image);

  // This group has no OK of its own: its sizes are taken together with the image group or by
  // accept().
  auto* automatic = new QGroupBox(QStringLiteral("SAVE時PNGイメージ自動作成"), this);
  auto* automatic_row = new QHBoxLayout(automatic);
  automatic_row->addWidget(auto_picture_ = with_id(new QCheckBox(QStringLiteral("自動作成する"), automatic), 1252));
  add_xy(automatic_row, automatic, edits_[kEditAutoX], edits_[kEditAutoY]);
  column->addWidget(automatic);

  auto* stereo = new QGroupBox(QStringLiteral("立体視"), this);
  auto* stereo_rows = new QVBoxLayout(stereo);
  auto* modes = row_of(stereo_rows);
  stereo_ = new QButtonGroup(this);
  const QString captions[] = {QStringLiteral("しない"), QStringLiteral("交差法"), QStringLiteral("赤青（アナグリフ）")};
  // The button group's id is the stereo mode itself, 0 to 2, so checkedId() can be stored in
  // data.stereo_mode without translation. The widget ids run separately from 1258 to 1260.
  for (int mode = 0; mode < 3; ++mode) {
    auto* radio = with_id(new QRadioButton(captions[mode], stereo), 1258 + mode);
    stereo_->addButton(radio, mode);
    modes->addWidget(radio);
  }
  auto* distance_row = row_of(stereo_rows);
  distance_row->addWidget(new QLabel(QStringLiteral("眼間距離"), stereo));
  distance_row->addWidget(eye_distance_ = with_id(new QLineEdit(stereo), 1242));
  auto* apply_stereo = group_ok(stereo, 1231);
  connect(apply_stereo, &QPushButton::clicked, this, &CSetWinSize::OnApplyStereo);
  distance_row->addWidget(apply_stereo);
  stereo_rows->addWidget(new QLabel(label_text(QStringLiteral("標準65mm 負で平行法\r値が大きいと模型的になります")), stereo));
  column->addWidget(stereo);

  add_ok_cancel(this, column);
}

// Fills the widgets from data; it does not open the dialog.
void CSetWinSize::Show() {
  const WindowSizeEdits texts = edits_of(data);
  for (std::size_t i = 0; i < texts.size(); ++i) edits_[i]->setText(from_sjis(texts[i]));
  bmp_->setChecked(data.bmp != 0);
  png_->setChecked(data.png != 0);
  transparent_->setChecked(data.transparent != 0);
  same_name_->setChecked(data.same_name != 0);
  auto_picture_->setChecked(data.auto_picture != 0);
  // An exclusive button group does not let its checked button be unchecked, so exclusivity is off
  // while all radios are cleared.
  stereo_->setExclusive(false);
  for (QAbstractButton* radio : stereo_->buttons()) radio->setChecked(false);
  stereo_->setExclusive(true);
  // button() returns null for a mode without a radio, such as -1, and then none is checked.
  if (QAbstractButton* radio = stereo_->button(data.stereo_mode)) radio->setChecked(true);
  // QString::number writes six significant digits, so 65.25 is shown in full and 65.1234567 as
  // 65.1235.
  eye_distance_->setText(QString::number(data.eye_distance));
}

// Returns the raw texts in Shift-JIS; numbers and limits are worked out later by the take
// functions.
WindowSizeEdits CSetWinSize::Edits() const {
  WindowSizeEdits texts;
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = to_sjis(edits_[i]->text());
  return texts;
}

// The distance is checked before data is written, so a refusal leaves data untouched and the
// dialog open with the text selected. All closing paths come through here, so a bad distance stops
// even the window-size OK.
bool CSetWinSize::ReadChoices() {
  const auto distance = parse_number(eye_distance_->text().toStdString());
  if (!distance) {
    refuse_input("数字を入力してください。");
    eye_distance_->setFocus();
    eye_distance_->selectAll();
    return false;
  }
  data.eye_distance = *distance;
  data.bmp = bmp_->isChecked() ? 1 : 0;
  data.png = png_->isChecked() ? 1 : 0;
  data.transparent = transparent_->isChecked() ? 1 : 0;
  data.same_name = same_name_->isChecked() ? 1 : 0;
  data.auto_picture = auto_picture_->isChecked() ? 1 : 0;
  data.stereo_mode = stereo_->checkedId();  // -1: none selected
  return true;
}

// The choices are read first because they can refuse. take then sets data.changes, which the next
// test reads. It is a plain function pointer, so a lambda passed here cannot capture.
void CSetWinSize::Close(void (*take)(WindowSizeData&, const WindowSizeEdits&)) {
  if (!ReadChoices()) return;
  take(data, Edits());
  if ((data.changes & kChangedImage) != 0)
    tell_unkept_settings({{"イメージを記録するフォルダ名", data.image_folder}});
  // Named in full because a plain accept() would call the override below, which calls Close()
  // again without end.
  QDialog::accept();
}

void CSetWinSize::OnApplySize() { Close(&take_window_size); }
void CSetWinSize::OnApplyImage() { Close(&take_image); }
void CSetWinSize::OnApplyStereo() {
  // ReadChoices() has already stored the mode and distance, so only the flag is left to set.
  Close([](WindowSizeData& d, const WindowSizeEdits&) { d.changes = kChangedStereo; });
}
// Overrides the virtual QDialog::accept(), so an accept through the base class also checks and
// takes everything.
void CSetWinSize::accept() { Close(&take_all); }
