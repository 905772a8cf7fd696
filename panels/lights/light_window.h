#pragma once
// CLIGHTING_DLG: the light window (template 153, "ライティング") in the
// slot "light-window". Its controls carry their template ids as object
// names; the work is LightForm's and the light files'.

#include <QObject>
#include <array>

#include "panels/lights/light_form.h"
#include "shell/tool_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QWidget;

class CLIGHTING_DLG : public ToolWindow, public QObject {
 public:
  static constexpr int kTemplate = 153;

  explicit CLIGHTING_DLG(const ToolWindowContext& context);
  ~CLIGHTING_DLG() override;

  LightForm& form() { return form_; }

  void FillControls() override;
  QSize SizeFromControls() const override;

  // The view's settings shown anew.
  void UpdateFromView();
  // "推奨値": asks, then the defaults.
  void OnRecommended();
  // Enter: the fields into the view.
  void OnOK();
  // A click on the swatch: the background colour dialog, modal.
  void OpenColourDialog();

  void Push();
  void Pull();

 protected:
  platform::LResult OnMessage(platform::Message m, platform::WParam w, platform::LParam l) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Connect();

  LightForm form_;
  std::array<QSlider*, kLightSliderCount> sliders_{};
  std::array<QLabel*, 4> value_texts_{};
  QCheckBox* shadow_ = nullptr;
  QCheckBox* fine_ = nullptr;
  QLineEdit* latitude_ = nullptr;
  QLineEdit* longitude_ = nullptr;
  QComboBox* place_ = nullptr;
  QLineEdit* hour_ = nullptr;
  QLineEdit* minute_ = nullptr;
  QLineEdit* month_ = nullptr;
  QLineEdit* day_ = nullptr;
  QLineEdit* north_ = nullptr;
  QWidget* swatch_ = nullptr;
};
