#pragma once
// CProp: the attribute window (template 148, "属性変更窓") in the slot
// "attribute-window". The list's own clicks and keys are taken by the
// window (cell cursor, frame on an overlay); the work is AttributeForm's.

#include <QObject>
#include <functional>

#include "panels/attribute/attribute_form.h"
#include "shell/tool_window.h"

class CDaityou;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabBar;
class QTableWidget;

class CProp : public ToolWindow, public QObject {
 public:
  static constexpr int kTemplate = 148;
  // Told after a commit with the trunk's table index (the tree refresh).
  using Committed = std::function<void(int trunk_index)>;

  CProp(const ToolWindowContext& context, CDaityou* ledgers, Committed committed);
  ~CProp() override;

  attribute::AttributeForm& form() { return form_; }
  const attribute::ColumnWidths& widths() const { return widths_; }

  // "m_prop_edit_fontsize" of the slot's section.
  void ReadKeys(Cinirw& ini, const char* section) override;
  void WriteKeys(Cinirw& ini, const char* section) const override;

  void Refresh(bool reset_cursor, bool focus);
  // The editor pane's height (splitter bar, editor and copy button), kept
  // at kMinEditorHeight at the least.
  void SetEditorHeight(int height);
  // The help page of the cell under a point of the list's viewport.
  std::string HelpPageAt(int x, int y) const;

 protected:
  platform::LResult OnMessage(platform::Message m, platform::WParam w, platform::LParam l) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  attribute::ListGeometry Geometry() const;
  void ReadColumnWidths();
  void SetColumns();
  void ApplyEditFont();
  void ShowCellText(bool focus);
  void Commit();
  void DrawFrame(const QColor& colour);
  void FillLedgers();
  bool ListKey(const QKeyEvent& key);
  bool EditorKey(QKeyEvent& key);
  int PointerY(const QMouseEvent& e) const;

  attribute::AttributeForm form_;
  attribute::ColumnWidths widths_;
  CDaityou* ledgers_;
  Committed committed_;
  int font_height_ = 0;
  QTabBar* tabs_ = nullptr;
  QTableWidget* list_ = nullptr;
  QWidget* frame_ = nullptr;
  QPlainTextEdit* editor_ = nullptr;
  QPushButton* bar_ = nullptr;
  QPushButton* copy_ = nullptr;
  QComboBox* ledger_ = nullptr;
  QCheckBox* only_owned_ = nullptr;
  QSpinBox* item_ = nullptr;
  QLineEdit* font_field_ = nullptr;
  QPushButton* sort_ = nullptr;
  bool updating_ = false;
  bool dragging_ = false;
  int press_y_ = 0, press_height_ = 0;
};
