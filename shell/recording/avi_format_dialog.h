#pragma once
// The recording-format dialog (194): the widgets of AviFormatData.

#include <QDialog>

#include "shell/recording/avi_format_form.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

class CAviSizeDLG : public QDialog {
 public:
  explicit CAviSizeDLG(QWidget* parent);
  AviFormatData data;
  // Writes the data to the widgets.
  void Show();
  // Reads the widgets into the data; false, after telling the user, when
  // an integer edit holds no whole number.
  bool Read();
  // Takes the texts too when the settings cannot keep them, after a box
  // that says which.
  void accept() override;

 private:
  void OnPreset(int width, int height);
  void OnChoose(bool (*choose)(AviFormatData&));

  QLineEdit *width_, *height_, *avi_path_, *series_path_, *fps_, *step_, *item_, *contents_;
  QCheckBox *clean_, *avi_on_, *series_on_, *skip_on_, *target_on_;
  QButtonGroup *folder_choice_, *series_type_;
};
