#pragma once
// The window-size, image and stereo dialog (159): the widgets of
// WindowSizeData and its three group OK buttons.

#include <QDialog>
#include <array>

#include "shell/recording/window_size_form.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

class CSetWinSize : public QDialog {
 public:
  explicit CSetWinSize(QWidget* parent);
  WindowSizeData data;
  void Show();
  void accept() override;
  // The group buttons 1232, 1230 and 1231.
  void OnApplySize();
  void OnApplyImage();
  void OnApplyStereo();

 private:
  WindowSizeEdits Edits() const;
  // The check boxes, the stereo radios and the eye distance; false (told
  // to the user) when the distance is no number.
  bool ReadChoices();
  void Close(void (*take)(WindowSizeData&, const WindowSizeEdits&));

  std::array<QLineEdit*, 7> edits_{};
  QCheckBox *bmp_, *png_, *transparent_, *same_name_, *auto_picture_;
  QButtonGroup* stereo_;
  QLineEdit* eye_distance_;
};
