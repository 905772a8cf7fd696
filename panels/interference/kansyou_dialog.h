#pragma once
// CKansyouDLG: the interference-check settings dialog (template 241,
// "干渉チェックコマンド") over a KansyouForm. Every control carries its
// template id as object name. Item-name boxes are lists, contents boxes
// editable; neither sorts.

#include <QDialog>
#include <array>

#include "panels/interference/interference_exchange.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

class CKansyouDLG : public QDialog {
 public:
  static constexpr int kTemplate = 241;
  static constexpr int kRestoreColours = 1232;  // the result of "色を戻す"

  CKansyouDLG(KansyouForm& form, QWidget* parent);

  // The form's controls into the widgets, and back.
  void Push();
  void Pull();
  void OnOk();

 private:
  struct RowWidgets {
    QCheckBox* enabled = nullptr;
    QRadioButton* and_join = nullptr;
    QRadioButton* or_join = nullptr;
    QComboBox* item = nullptr;
    QComboBox* contents = nullptr;
  };
  QWidget* MakeRow(int row, const std::array<int, 5>& ids, bool hidden_join);

  KansyouForm& form_;
  std::array<RowWidgets, kInterferenceRows> rows_{};
  QRadioButton* method_[2] = {};
  QRadioButton* b_mode_[3] = {};
  QCheckBox* a_mutual_ = nullptr;
};

// Builds the dialog on the form, starts it and runs it modally.
KansyouClosed run_kansyou_dialog(KansyouForm& form, QWidget* parent);
