#pragma once
// CExcmdGLG: the EX commander (template 195, "ＥＸコマンダー") in the slot
// "excmd-window". Its controls carry their template ids as object names;
// the work is ExcomForm's.

#include <QObject>

#include "panels/excom/excom_form.h"
#include "shell/tool_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class CExcmdGLG : public ToolWindow, public QObject {
 public:
  static constexpr int kTemplate = 195;

  explicit CExcmdGLG(const ToolWindowContext& context);
  ~CExcmdGLG() override;

  ExcomForm& form() { return form_; }

  // "m_excmd_direct_do_sw", "m_eyetime" and "m_edit_fontsize".
  void ReadKeys(Cinirw& ini, const char* section) override;
  void WriteKeys(Cinirw& ini, const char* section) const override;

  void RefreshList();
  // Enter, by the control that has the focus.
  void OnOK();
  int ApplyFont(int height);
  void Push();
  void Pull();

 protected:
  platform::LResult OnMessage(platform::Message m, platform::WParam w, platform::LParam l) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Connect();
  ExcomFocus FocusedField() const;
  // The number fields a few digits wide in their font.
  void SizeNumberFields();

  ExcomForm form_;
  QCheckBox* direct_ = nullptr;
  QLineEdit* eye_time_ = nullptr;
  QLineEdit* font_height_ = nullptr;
  QListWidget* list_ = nullptr;
  QPlainTextEdit* command_text_ = nullptr;
  QLineEdit* start_delay_ = nullptr;
  QLineEdit* duration_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLabel* start_delay_label_ = nullptr;
  QLabel* duration_label_ = nullptr;
  QLabel* name_label_ = nullptr;
};
