// The background colour dialog's widgets.
#include "panels/lights/colour_dialog.h"
#include "shell/widget_text.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <functional>

namespace {

// Takes red from bits 0-7, green from bits 8-15 and blue from bits 16-23, so 0x0080FF gives red
// 255, green 128, blue 0. Higher bits are dropped.
QColor packed_colour(int colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

// The composed colour, filled solid.
class ColourFrame : public QWidget {
 public:
  // Keeps a reference to the form, not a copy, so a repaint shows the colour the form holds at
  // that moment. ShowValues asks for the repaint.
  ColourFrame(QWidget* parent, const ColourForm& form) : QWidget(parent), form_(form) { setMinimumSize(96, 96); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), packed_colour(form_.colour));
  }

 private:
  const ColourForm& form_;
};

// Its arrows move all three components; the box shows no number.
class AllSpin : public QSpinBox {
 public:
  explicit AllSpin(QWidget* parent) : QSpinBox(parent) {
    // stepBy leaves the box's own value at 0, and a range on both sides of it keeps both arrows
    // enabled. With the default minimum of 0 the down arrow would be disabled.
    setRange(-1000000, 1000000);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  }
  // Up is a step of -1: every component 10 brighter.
  void stepBy(int steps) override { step_(-steps); }
  // Must be set before the first step, because calling an empty std::function throws.
  std::function<void(int)> step_;
};

QSlider* colour_slider(QWidget* parent, Qt::Orientation orientation, int id) {
  auto* slider = with_id(new QSlider(orientation, parent), id);
  slider->setRange(0, ColourForm::kSteps);
  return slider;
}

}  // namespace

// Builds the widgets and connects them, but leaves the sliders at position 0 and the number fields
// empty whatever the form holds. SetColour has to follow before the dialog is shown.
CColorDLG::CColorDLG(QWidget* parent, ColourForm::Send send) : QDialog(parent), form_(std::move(send)) {
  setWindowTitle(QStringLiteral("背景カラー変更"));
  setObjectName(QString::number(kTemplate));
  setModal(true);
  red_ = colour_slider(this, Qt::Horizontal, 1061);
  green_ = colour_slider(this, Qt::Vertical, 1063);
  green_->setInvertedAppearance(true);  // position 0, full green, at the top
  blue_ = colour_slider(this, Qt::Horizontal, 1062);
  red_text_ = with_id(new QLineEdit(this), 1067);
  green_text_ = with_id(new QLineEdit(this), 1069);
  blue_text_ = with_id(new QLineEdit(this), 1068);
  for (QLineEdit* text : {red_text_, green_text_, blue_text_}) text->setMaximumWidth(48);
  frame_ = with_id(new ColourFrame(this, form_), 1065);
  auto* spin = with_id(new AllSpin(this), 1066);
  spin->step_ = [this](int steps) {
    form_.Spin(steps);
    // Spin has already sent the new colour once. Without the blockers, moving the sliders to match
    // would run RedMoved, GreenMoved and BlueMoved, and the same colour would go out again.
    const QSignalBlocker r(red_), g(green_), b(blue_);
    red_->setValue(form_.RedPosition());
    green_->setValue(form_.GreenPosition());
    blue_->setValue(form_.BluePosition());
    ShowValues();
  };
  auto* buttons = new QDialogButtonBox(this);
  with_id(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), 1);
  with_id(buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole), 2);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("赤"), this), 0, 1);
  grid->addWidget(red_, 0, 2);
  grid->addWidget(green_, 1, 0, 2, 1);
  grid->addWidget(frame_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("青"), this), 2, 1);
  grid->addWidget(blue_, 2, 2);
  auto* numbers = new QGridLayout;
  numbers->addWidget(new QLabel(QStringLiteral("赤"), this), 0, 0);
  numbers->addWidget(red_text_, 1, 0);
  numbers->addWidget(new QLabel(QStringLiteral("緑"), this), 0, 1);
  numbers->addWidget(green_text_, 1, 1);
  numbers->addWidget(new QLabel(QStringLiteral("青"), this), 0, 2);
  numbers->addWidget(blue_text_, 1, 2);
  numbers->addWidget(new QLabel(QStringLiteral("全体"), this), 0, 3);
  numbers->addWidget(spin, 1, 3);
  grid->addLayout(numbers, 3, 0, 1, 3);
  grid->addWidget(buttons, 4, 0, 1, 3);

  connect(red_, &QSlider::valueChanged, this, [this](int p) {
    form_.RedMoved(p);
    ShowValues();
  });
  connect(green_, &QSlider::valueChanged, this, [this](int p) {
    form_.GreenMoved(p);
    ShowValues();
  });
  connect(blue_, &QSlider::valueChanged, this, [this](int p) {
    form_.BlueMoved(p);
    ShowValues();
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // Connected to the override, so the button takes the same path as Escape. Accepting needs no
  // send, since the view already got the last change.
  connect(buttons, &QDialogButtonBox::rejected, this, &CColorDLG::reject);
}

void CColorDLG::SetColour(int colour) {
  form_.SetColour(colour);
  // Blocked so that opening the dialog sends nothing to the view. For 0xC8C8C8 the red and blue
  // sliders go to 200 and the green one to 255 - 200 = 55.
  const QSignalBlocker r(red_), g(green_), b(blue_);
  red_->setValue(form_.RedPosition());
  green_->setValue(form_.GreenPosition());
  blue_->setValue(form_.BluePosition());
  ShowValues();
}

// Call after the form has changed: the texts and the frame are taken from its current values.
void CColorDLG::ShowValues() {
  red_text_->setText(QString::number(form_.red));
  green_text_->setText(QString::number(form_.green));
  blue_text_->setText(QString::number(form_.blue));
  frame_->update();
}

void CColorDLG::reject() {
  // Sends the starting colour back before the base class ends the dialog, undoing what the sliders
  // sent meanwhile.
  form_.Cancel();
  QDialog::reject();
}
