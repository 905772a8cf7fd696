#pragma once
// Ctree: the structure tree window (template 150, "構成") in the slot
// "tree-window". One node per trunk, labelled by the value of the chosen
// attribute; clicking selects the trunk in the view, dragging hangs it
// under another trunk without moving it in space, the popup menu acts on
// the clicked trunk. A trunk keeps its node only until the next rebuild.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panels/tree/print_items.h"
#include "shell/tool_window.h"

class QComboBox;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class XTrunk;

namespace tree {
class PrintForm;
}

class Ctree : public ToolWindow, public QObject {
 public:
  static constexpr int kTemplate = 150;
  // Fills the view's attribute-key list for a subtree.
  using KeyList = std::function<void(XTrunk*)>;
  // Shows the popup at a screen point; the chosen command's id, or 0.
  using PopupRunner = std::function<int(QMenu&, QPoint)>;
  // Runs the print form; true on OK.
  using FormRunner = std::function<bool(tree::PrintForm&)>;

  Ctree(const ToolWindowContext& context, KeyList keys);
  ~Ctree() override;

  QTreeWidget& tree() const { return *tree_; }
  const std::string& label_key() const { return label_key_; }
  int key_index() const { return key_index_; }
  QTreeWidgetItem* pressed() const { return pressed_; }
  // The drag-mark rectangles drawn now (exclusive-or: drawing one twice
  // removes it) and the frame of the shown node.
  const std::vector<QRect>& marks() const { return marks_; }
  QRect frame() const { return frame_; }
  void set_popup_runner(PopupRunner runner) { popup_runner_ = std::move(runner); }
  void set_form_runner(FormRunner runner) { form_runner_ = std::move(runner); }

  void RefillKeyList(int reset);
  void ChooseKey(int index);
  void RebuildTree();
  void RefreshAll();
  void ShowTrunk(XTrunk* trunk);
  void ChooseNode(QTreeWidgetItem* node);
  void LookAtSelected();

  // The tree control's mouse, in its viewport's coordinates.
  void OnPress(QPoint point);
  void OnMove(QPoint point, bool button_held);
  void OnRelease(QPoint point, bool shift);
  // Opens the popup over the node under the point; nothing on empty space.
  void OnContextMenu(QPoint point);
  void RunCommand(int id, XTrunk* trunk);
  // The Delete key: the view's selected trunk deleted (never the root).
  void DeleteSelected();

  void MoveTrunkKeepingPlace(XTrunk* trunk, XTrunk* new_parent);
  void SortChildren(XTrunk* trunk);
  void CopyAttributeTable(XTrunk* trunk, int with_refer);
  void PrintSubtree(XTrunk* trunk);
  tree::PrintItems& print_items() { return print_items_; }

 protected:
  platform::LResult OnMessage(platform::Message m, platform::WParam w, platform::LParam l) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  XView& view() const { return *context().xview; }
  XTrunk* TrunkOf(QTreeWidgetItem* node) const;
  QTreeWidgetItem* NodeOf(XTrunk* trunk) const;
  int IndexOf(XTrunk* trunk) const;
  void InsertTrunkItems(XTrunk* top);
  void ClearTree();
  void SaveExpandedStates();
  void DrawDragMark(QPoint point, int mode);
  void SendToView(platform::Message m, platform::WParam w, platform::LParam l);
  void Repaint();

  KeyList keys_;
  std::vector<std::string> key_list_;
  std::string label_key_;
  int key_index_ = -1;
  QComboBox* key_box_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QWidget* overlay_ = nullptr;
  QTreeWidgetItem* pressed_ = nullptr;
  int button_down_ = 0, moved_ = 0;
  QPoint previous_, current_;
  QPoint mark_{-500, -500};
  std::vector<QRect> marks_;
  QRect frame_;
  PopupRunner popup_runner_;
  FormRunner form_runner_;
  tree::PrintItems print_items_;
};
