/*
 * Builds the recording-format dialog and moves its values between the widgets and the public data
 * member. The caller fills data and calls Show; Read takes the edits back. The preset and ▼
 * buttons first Read, then change data, then Show again, so that what the user has typed elsewhere
 * survives. OK closes the dialog only after a successful Read, and the caller then finds the
 * result in data.
 */
#include "shell/recording/avi_format_dialog.h"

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

QLineEdit* edit(QWidget* parent, int id) { return with_id(new QLineEdit(parent), id); }

// The two numberings differ: first_id and the next number identify the widgets, while 0 and 1
// within the group are the values kept in the data. For the file type, widget 1254 is BMP and
// stands for 0, widget 1255 is PNG and stands for 1.
QButtonGroup* radios(QWidget* parent, QHBoxLayout* row, int first_id, const QString& a, const QString& b) {
  auto* group = new QButtonGroup(parent);
  group->addButton(with_id(new QRadioButton(a, parent), first_id), 0);
  group->addButton(with_id(new QRadioButton(b, parent), first_id + 1), 1);
  row->addWidget(group->button(0));
  row->addWidget(group->button(1));
  return group;
}

}  // namespace

// Only creates and connects the widgets; they hold none of the data until Show is called. The
// member pointers need no delete, since each widget has a Qt parent that destroys it.
CAviSizeDLG::CAviSizeDLG(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("ＡＶＩ記録フォーマット"));
  auto* column = new QVBoxLayout(this);

  auto* size = new QGroupBox(QStringLiteral("記録サイズ（ドット）"), this);
  auto* size_rows = new QVBoxLayout(size);
  auto* size_row = row_of(size_rows);
  size_row->addWidget(new QLabel(QStringLiteral("幅"), size));
  size_row->addWidget(width_ = edit(size, 1175));
  size_row->addWidget(new QLabel(QStringLiteral("高さ"), size));
  size_row->addWidget(height_ = edit(size, 1176));
  auto* presets = row_of(size_rows);
  const char* captions[] = {"640*480", "320*240", "160*120"};
  // The captions run parallel to kAviSizePresets, so a preset added there needs its caption at the
  // same index here.
  for (std::size_t i = 0; i < std::size(kAviSizePresets); ++i) {
    const AviSizePreset& p = kAviSizePresets[i];
    auto* button = with_id(new QPushButton(QString::fromLatin1(captions[i]), size), p.button);
    // The preset is captured by value, so the handler does not depend on the loop's reference.
    connect(button, &QPushButton::clicked, this, [this, p] { OnPreset(p.width, p.height); });
    presets->addWidget(button);
  }
  size_rows->addWidget(clean_ = with_id(new QCheckBox(QStringLiteral("綺麗な記録"), size), 1246));
  column->addWidget(size);

  column->addWidget(avi_on_ = with_id(new QCheckBox(QStringLiteral("　AVIファイル"), this), 1215));
  // Checked id 0 puts the movie beside the FIG data, 1 uses the folder typed in the box below.
  folder_choice_ = radios(this, row_of(column), 1252, QStringLiteral("FIGデータと同じ場所に作る"),
                          QStringLiteral("直接指定（下のＢＯＸ）"));
  auto* avi_row = row_of(column);
  avi_row->addWidget(new QLabel(QStringLiteral("フォルダー"), this));
  avi_row->addWidget(avi_path_ = edit(this, 1177));
  auto* choose_avi = with_id(new QPushButton(QStringLiteral("▼"), this), 1178);
  // Both ▼ buttons share OnChoose and differ only in the function they pass, which decides the
  // path that is replaced.
  connect(choose_avi, &QPushButton::clicked, this, [this] { OnChoose(&choose_movie_path); });
  avi_row->addWidget(choose_avi);

  column->addWidget(series_on_ = with_id(new QCheckBox(QStringLiteral("連続ファイル作成"), this), 1216));
  series_type_ = radios(this, row_of(column), 1254, QStringLiteral("BMP"), QStringLiteral("PNG"));
  auto* series_row = row_of(column);
  series_row->addWidget(new QLabel(QStringLiteral("フォルダー"), this));
  series_row->addWidget(series_path_ = edit(this, 1213));
  auto* choose_series = with_id(new QPushButton(QStringLiteral("▼"), this), 1179);
  connect(choose_series, &QPushButton::clicked, this, [this] { OnChoose(&choose_series_path); });
  series_row->addWidget(choose_series);

  auto* fps_row = row_of(column);
  fps_row->addWidget(new QLabel(QStringLiteral("フレーム数"), this));
  fps_row->addWidget(fps_ = edit(this, 1197));
  fps_row->addWidget(new QLabel(QStringLiteral("[fps]"), this));
  auto* skip_row = row_of(column);
  skip_row->addWidget(skip_on_ = with_id(new QCheckBox(QStringLiteral("コマ落とし（２で倍速になります）"), this), 1244));
  skip_row->addWidget(step_ = edit(this, 1196));

  column->addWidget(target_on_ = with_id(new QCheckBox(QStringLiteral("表示非表示のターゲット"), this), 1194));
  auto* target_row = row_of(column);
  target_row->addWidget(new QLabel(QStringLiteral("項目"), this));
  target_row->addWidget(item_ = edit(this, 1192));
  target_row->addWidget(new QLabel(QStringLiteral("内容（＊で全て）"), this));
  target_row->addWidget(contents_ = edit(this, 1193));

  add_ok_cancel(this, column);
}

void CAviSizeDLG::Show() {
  width_->setText(QString::number(data.width));
  height_->setText(QString::number(data.height));
  clean_->setChecked(data.clean != 0);
  avi_on_->setChecked(data.avi_on != 0);
  // The group returns null for a value other than 0 and 1; the radio buttons then stay as they
  // are.
  if (QAbstractButton* b = folder_choice_->button(data.folder_choice)) b->setChecked(true);
  avi_path_->setText(from_sjis(data.avi_path));
  series_on_->setChecked(data.series_on != 0);
  if (QAbstractButton* b = series_type_->button(data.series_type)) b->setChecked(true);
  series_path_->setText(from_sjis(data.series_path));
  fps_->setText(QString::number(data.fps));
  skip_on_->setChecked(data.skip_on != 0);
  step_->setText(QString::number(data.frame_step));
  target_on_->setChecked(data.target_on != 0);
  item_->setText(from_sjis(data.target_item));
  contents_->setText(from_sjis(data.target_content));
}

// The numbers are read first and stored one by one. If the width is 640 and the height is "abc",
// data.width is already 640 when Read fails, while the height and all texts and switches keep
// their earlier values.
bool CAviSizeDLG::Read() {
  const struct {
    QLineEdit* edit;
    int* value;
  } numbers[] = {{width_, &data.width}, {height_, &data.height}, {fps_, &data.fps}, {step_, &data.frame_step}};
  // Stops at the first bad edit and selects its text, so the user is told of one mistake at a time
  // and can type over it.
  for (const auto& n : numbers) {
    const auto value = parse_whole_number(n.edit->text().toStdString());
    if (!value) {
      refuse_input("整数を入力してください。");
      n.edit->setFocus();
      n.edit->selectAll();
      return false;
    }
    *n.value = *value;
  }
  data.clean = clean_->isChecked() ? 1 : 0;
  data.avi_on = avi_on_->isChecked() ? 1 : 0;
  // checkedId is -1 while no button of the group is checked.
  data.folder_choice = folder_choice_->checkedId();
  data.avi_path = to_sjis(avi_path_->text());
  data.series_on = series_on_->isChecked() ? 1 : 0;
  data.series_type = series_type_->checkedId();
  data.series_path = to_sjis(series_path_->text());
  data.skip_on = skip_on_->isChecked() ? 1 : 0;
  data.target_on = target_on_->isChecked() ? 1 : 0;
  data.target_item = to_sjis(item_->text());
  data.target_content = to_sjis(contents_->text());
  return true;
}

// A bad number keeps the dialog open. The settings check comes after Read because it looks at the
// texts Read has just put into data; it only informs, and the dialog closes whatever it finds. The
// two paths are marked as whole values, the target texts are not.
void CAviSizeDLG::accept() {
  if (!Read()) return;
  tell_unkept_settings({{"AVIファイルのフォルダー", data.avi_path, true},
                        {"連続ファイルのフォルダー", data.series_path, true},
                        {"表示非表示のターゲットの項目", data.target_item},
                        {"表示非表示のターゲットの内容", data.target_content}});
  QDialog::accept();
}

void CAviSizeDLG::OnPreset(int width, int height) {
  // Without this Read, the Show below would overwrite unsaved edits with old data. It also means
  // that a bad number in any of the four number edits stops the preset.
  if (!Read()) return;
  data.width = width;
  data.height = height;
  Show();
}

// The chooser starts from the path as typed, because Read has just stored it. After a cancelled
// choice data has not changed since then, so the widgets are left alone.
void CAviSizeDLG::OnChoose(bool (*choose)(AviFormatData&)) {
  if (!Read()) return;
  if (choose(data)) Show();
}
