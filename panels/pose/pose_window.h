#pragma once
// CDLGPOSE: the stage and pose window (template 166, "ポーズ＆ステージ") in
// the slot "pose-window". Its controls carry their template ids as object
// names; the work is PoseForm's.

#include <QObject>
#include <optional>
#include <string>

#include "panels/pose/pose_form.h"
#include "shell/tool_window.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;

class CDLGPOSE : public ToolWindow, public QObject {
 public:
  static constexpr int kTemplate = 166;

  explicit CDLGPOSE(const ToolWindowContext& context);
  ~CDLGPOSE() override;

  pose::PoseForm& form() { return form_; }

  // "m_pose_soku_jikkou" and "mv_edit_fontsize" of the slot's section.
  void ReadKeys(Cinirw& ini, const char* section) override;
  void WriteKeys(Cinirw& ini, const char* section) const override;

  void OnOK();
  void ImportRows(const std::string& path);

 protected:
  platform::LResult OnMessage(platform::Message m, platform::WParam w, platform::LParam l) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Push();
  void Pull();
  void ApplyFont();
  // Controls read, the step run, controls written.
  template <typename Step>
  void Run(Step step);

  pose::PoseForm form_;
  QTabBar* tabs_ = nullptr;
  QCheckBox* immediate_ = nullptr;
  QLineEdit* font_size_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* time_ = nullptr;
  QLineEdit* curve_ = nullptr;
  QListWidget* rows_ = nullptr;
  QListWidget* stages_ = nullptr;
  QWidget* upper_ = nullptr;
  QWidget* lower_ = nullptr;
  QPushButton* play_stage_ = nullptr;
  QPushButton* refresh_ = nullptr;
  QPushButton* stage_buttons_[5] = {};
  bool pushing_ = false;
};

// CDLG_TEXT_IN (template 167, "新規ステージ"): the entered name, or none
// on Cancel.
std::optional<std::string> run_stage_name_dialog(QWidget* parent, const std::string& shown);
