/*
 * Offers two buttons that act on the WindowLayoutForm at once. The dialog closes with OK when the
 * form reports that a file was chosen, and stays open when the file dialog was cancelled.
 */
#include "shell/recording/window_layout_dialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "shell/recording/dialog_widgets.h"
#include "shell/recording/window_layout_form.h"

// form_ is a reference, so the caller's form must outlive the dialog.
CDlgWinLayout::CDlgWinLayout(QWidget* parent, WindowLayoutForm& form) : QDialog(parent), form_(form) {
  setWindowTitle(QStringLiteral("窓のレイアウト記録"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("窓のレイアウトデータを"), this), 0, 0);
  auto* load = with_id(new QPushButton(QStringLiteral("読み込む"), this), 1230);
  grid->addWidget(load, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("現在の窓のレイアウトを"), this), 1, 0);
  auto* record = with_id(new QPushButton(QStringLiteral("記録する"), this), 1243);
  grid->addWidget(record, 1, 1);
  // Push buttons in a QDialog are auto-default; this is turned off so that Enter is not tied to
  // either.
  for (QPushButton* button : {load, record}) button->setAutoDefault(false);
  connect(load, &QPushButton::clicked, this, [this] {
    if (form_.Load()) accept();
  });
  connect(record, &QPushButton::clicked, this, [this] {
    if (form_.Record()) accept();
  });
}

// Key_Return is the main key and Key_Enter the keypad's; both accept without calling the form.
void CDlgWinLayout::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
