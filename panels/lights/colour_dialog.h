#pragma once
// CColorDLG: the modal background colour dialog (template 154,
// "背景カラー変更") over ColourForm. Its controls carry their template ids
// as object names.

#include <QDialog>

#include "panels/lights/colour_form.h"

class QLineEdit;
class QSlider;
class QWidget;

class CColorDLG : public QDialog {
 public:
  static constexpr int kTemplate = 154;

  CColorDLG(QWidget* parent, ColourForm::Send send);

  ColourForm& form() { return form_; }
  // Before it is shown: the sliders and numbers on the colour.
  void SetColour(int colour);

  void reject() override;

 private:
  void ShowValues();

  ColourForm form_;
  QSlider* red_ = nullptr;
  QSlider* green_ = nullptr;
  QSlider* blue_ = nullptr;
  QLineEdit* red_text_ = nullptr;
  QLineEdit* green_text_ = nullptr;
  QLineEdit* blue_text_ = nullptr;
  QWidget* frame_ = nullptr;
};
