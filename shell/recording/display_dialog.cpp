/*
 * Shows three integer switches as check boxes and hands the ticked state back as a fresh
 * DisplayData. The constructor copies the values in and keeps no reference to them, so a cancelled
 * dialog changes nothing.
 */
#include "shell/recording/display_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/recording/dialog_widgets.h"

CDlg_Settei::CDlg_Settei(QWidget* parent, const DisplayData& data) : QDialog(parent) {
  setWindowTitle(QStringLiteral("設定"));
  auto* column = new QVBoxLayout(this);
  column->addWidget(comment_ = with_id(new QCheckBox(QStringLiteral("コメントの表示非表示 [M]"), this), 1082));
  column->addWidget(mesh_ = with_id(new QCheckBox(QStringLiteral("移動時平面の表示非表示 [SHIFT+S]"), this), 1080));
  column->addWidget(jump_ = with_id(new QCheckBox(QStringLiteral("データ変更があってもジャンプする"), this), 1083));
  column->addWidget(new QLabel(QStringLiteral("表示の設定　未完成"), this));
  add_ok_cancel(this, column);
  comment_->setChecked(data.comment_display != 0);
  mesh_->setChecked(data.work_plane_mesh != 0);
  jump_->setChecked(data.jump_when_modified != 0);
}

// The values follow the field order of DisplayData. Nonzero switches come back as 1, so {2, 0, 1}
// is read as {1, 0, 1}.
DisplayData CDlg_Settei::Read() const {
  return {comment_->isChecked() ? 1 : 0, mesh_->isChecked() ? 1 : 0, jump_->isChecked() ? 1 : 0};
}
