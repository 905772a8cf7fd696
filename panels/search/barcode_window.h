#pragma once
// CBarCode: the search window (template 147, "検索") in the slot
// "barcode-window". Its controls carry their template ids as object names;
// the work is SearchForm's.

#include <QObject>
#include <memory>

#include "panels/search/search_form.h"
#include "shell/tool_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class CBarCode : public ToolWindow, public QObject {
 public:
  static constexpr int kTemplate = 147;

  CBarCode(const ToolWindowContext& context, SearchForm::KeyList keys);
  ~CBarCode() override;

  SearchForm& form() { return form_; }

  // Made: the key list is filled at once (the search window has no keys of
  // its own in the settings file).
  void ReadKeys(Cinirw& ini, const char* section) override;
  // Before showing: the pan time and drop-image size from the view.
  void FillControls() override;

  void ReloadKeys();
  void ReloadValues();
  // "検索" and Enter: the search stored, the next match found by the view,
  // the value box's text wholly selected for the next value.
  void OnOK();
  void StoreSearch(bool tell = true);
  void StoreImageSize(bool tell = true);

  void Push();
  void Pull();

 protected:
  platform::LResult OnMessage(platform::Message m, platform::WParam w, platform::LParam l) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SearchForm form_;
  QComboBox* key_ = nullptr;
  QComboBox* value_ = nullptr;
  QLineEdit* pan_time_ = nullptr;
  QCheckBox* size_switch_ = nullptr;
  QLineEdit* width_ = nullptr;
  QLineEdit* height_ = nullptr;
};
