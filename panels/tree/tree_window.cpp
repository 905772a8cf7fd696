// The structure tree window's widgets and its handling of the tree's mouse,
// the refresh messages and the popup commands.
#include "panels/tree/tree_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <vector>

#include "common/draw/desktop.h"
#include "panels/tree/block_chart.h"
#include "panels/tree/chart_print.h"
#include "panels/tree/print_form.h"
#include "panels/tree/tree_nodes.h"
#include "panels/tree/tree_popup.h"
#include "panels/tree/trunk_ids.h"
#include "panels/tree/trunk_move.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "shell/program_paths.h"
#include "shell/slots/text_sized.h"
#include "xview/core/xview.h"
#include "shell/widget_text.h"

namespace {

// Message number sent to the view's main window by the popup's kEyeOfObject command, with the
// trunk's index as its first parameter.
constexpr platform::Message kEyeSet = 0x5710;
constexpr platform::Message kTreeItemChosen = 0x5502;
// The value of mark_ that means no mark is placed. The header starts mark_ at the same point, so
// the two must be changed together.
constexpr QPoint kNoMark{-500, -500};

// "文字の上で指定してください。", "印刷", "属性コピー", Shift-JIS.
constexpr char kPointAtText[] =
    "\x95\xb6\x8e\x9a\x82\xcc\x8f\xe3\x82\xc5\x8e\x77\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42";
constexpr char kPrintCaption[] = "\x88\xf3\x8d\xfc";
constexpr char kCopyCaption[] = "\x91\xae\x90\xab\x83\x52\x83\x73\x81\x5b";


// Paints the drag marks (exclusive-or, red fill, black pen) and the frame of
// the shown node over the tree.
class MarkOverlay : public QWidget {
 public:
  // Keeps a reference to the window and no copy of its marks: each paint reads the owner's current
  // frame and marks, so a change there shows only after a repaint is asked for.
  MarkOverlay(QWidget* parent, const Ctree& owner) : QWidget(parent), owner_(owner) {
    // The overlay covers the whole viewport. Without this attribute it would take the mouse events
    // that the tree and the event filter on the viewport need.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No background is filled in, so the tree's rows show through.
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!owner_.frame().isNull()) {
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(Qt::NoBrush);
      // A one-pixel pen paints one pixel beyond the rectangle's width and height, so the rectangle
      // is shrunk by one to stay inside the row.
      p.drawRect(owner_.frame().adjusted(0, 0, -1, -1));
    }
    // Set after the frame is drawn, so the frame stays plain black. Under exclusive-or the black
    // pen changes no colour and the red fill flips the red channel, which turns white into cyan.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 0, 0));
    for (const QRect& r : owner_.marks()) p.drawRect(r.adjusted(0, 0, -1, -1));
  }

 private:
  const Ctree& owner_;
};

}  // namespace

// Builds the widgets with a placeholder row only. The keys and the nodes come later, from
// RefreshAll or from a JCOM_REFRESH_TREE message.
Ctree::Ctree(const ToolWindowContext& context, KeyList keys) : ToolWindow(context), keys_(std::move(keys)) {
  QDialog& d = dialog();
  d.setWindowTitle(QStringLiteral("構成"));
  d.setObjectName(QString::number(kTemplate));
  // The key box above the buttons: the window stays as narrow as the
  // aligned arrangement makes it.
  auto* column = new QVBoxLayout(&d);
  auto* bar = new QHBoxLayout;
  key_box_ = with_id(new QComboBox(&d), 1141);
  // With this policy the width hint follows the six characters set below and not the longest key,
  // so a long key name does not widen the window.
  key_box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  key_box_->setMinimumContentsLength(6);
  auto* look = with_id(new QPushButton(QStringLiteral("見る"), &d), 1230);
  auto* refresh = with_id(new QPushButton(QStringLiteral("更新"), &d), 1052);
  auto* print = with_id(new QPushButton(QStringLiteral("印刷"), &d), 1053);
  column->addWidget(key_box_);
  for (QPushButton* b : {look, refresh, print}) {
    fit_to_text(b);
    bar->addWidget(b);
  }
  bar->addStretch();
  column->addLayout(bar);
  tree_ = with_id(new QTreeWidget(&d), 125);
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  // This row belongs to no trunk. The first rebuild removes it together with all other rows.
  tree_->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("データがありません")}));
  fit_to_characters(tree_, 12, 8);
  column->addWidget(tree_, 1);
  // As a child of the viewport the overlay shares its coordinates, those of itemAt and
  // visualItemRect, and Qt deletes it with the viewport.
  overlay_ = new MarkOverlay(tree_->viewport(), *this);
  overlay_->resize(tree_->viewport()->size());
  // Two filters are needed: mouse and resize events go to the viewport, key presses to the tree
  // itself. They are installed after overlay_ is set, because the resize branch uses it.
  tree_->viewport()->installEventFilter(this);
  tree_->installEventFilter(this);
  d.resize(260, 420);

  // The activated signal comes only from a user's choice, so the clear and setCurrentIndex calls
  // in RefillKeyList do not lead back into ChooseKey.
  QObject::connect(key_box_, &QComboBox::activated, this, [this](int index) { ChooseKey(index); });
  QObject::connect(look, &QPushButton::clicked, this, [this] { LookAtSelected(); });
  QObject::connect(refresh, &QPushButton::clicked, this, [this] { RefreshAll(); });
  QObject::connect(print, &QPushButton::clicked, this, [this] { PrintSubtree(view().GetTrunk(0)); });
  QObject::connect(tree_, &QTreeWidget::itemActivated, this,
                   [this](QTreeWidgetItem* item) { ChooseNode(item); });
}

// The view must still be alive at this point, since the trunks are reached through it.
Ctree::~Ctree() {
  // The trunks outlive the window: their nodes go with it.
  for (int i = 0; i < view().trunk_count; ++i)
    if (XTrunk* t = view().GetTrunk(i)) t->tree_handle = nullptr;
  ClearTree();
}

XTrunk* Ctree::TrunkOf(QTreeWidgetItem* node) const { return tree::find_trunk_by_node(view(), node); }

QTreeWidgetItem* Ctree::NodeOf(XTrunk* trunk) const {
  return trunk != nullptr ? static_cast<QTreeWidgetItem*>(trunk->tree_handle) : nullptr;
}

int Ctree::IndexOf(XTrunk* trunk) const { return tree::trunk_index(view(), trunk); }

// Has the keys collected for the root and keeps its own copy, because later copies and prints
// refill the view's list for a subtree. Only the label key changes here: nodes keep their text
// until RebuildTree.
void Ctree::RefillKeyList(int reset) {
  if (keys_) keys_(view().GetTrunk(0));
  key_list_ = view().attribute_columns;
  key_box_->clear();
  for (const std::string& key : key_list_) key_box_->addItem(from_sjis(key));
  // A reset picks the fourth key. Otherwise the old index stays, even if the new list has another
  // key at that place.
  if (reset == 1) key_index_ = 3;
  // An index outside the list leaves the box blank but is kept in key_index_. With three keys and
  // index 3 the box gets -1.
  key_box_->setCurrentIndex(key_index_ >= 0 && key_index_ < key_box_->count() ? key_index_ : -1);
  label_key_ = tree::label_key_at(key_list_, key_index_);
}

// When the box sent the index it already shows it; the check below serves callers that pass an
// index from code.
void Ctree::ChooseKey(int index) {
  key_index_ = index;
  if (key_box_->currentIndex() != index) key_box_->setCurrentIndex(index < key_box_->count() ? index : -1);
  // The list the box shows: the view's list may since have been made for a
  // subtree (an attribute copy, a print) and hold other keys at that index.
  label_key_ = tree::label_key_at(key_list_, key_index_);
  RebuildTree();
}

// Expansion survives a rebuild only through tree_state, so this must run while the old nodes
// exist. A trunk without a node keeps the state it had.
void Ctree::SaveExpandedStates() {
  for (int i = 0; i < view().trunk_count; ++i) {
    XTrunk* t = view().GetTrunk(i);
    if (QTreeWidgetItem* node = NodeOf(t)) t->tree_state = node->isExpanded() ? 1 : 0;
  }
}

// Uses the walk's enter and leave calls to keep a stack of open nodes. The top of the stack is the
// parent of the next node, and an empty stack makes a top-level item.
void Ctree::InsertTrunkItems(XTrunk* top) {
  std::vector<QTreeWidgetItem*> nodes;  // the node of each trunk the walk is below
  const auto enter = [&](XTrunk* trunk) {
    QTreeWidgetItem* parent = nodes.empty() ? nullptr : nodes.back();
    const QString text = from_sjis(tree::node_label(*trunk, parent == nullptr, label_key_));
    auto* node = new QTreeWidgetItem(QStringList{text});
    if (parent == nullptr) tree_->addTopLevelItem(node);
    else parent->addChild(node);
    // This link is what NodeOf reads. It is good only until the next ClearTree, so whoever deletes
    // nodes must reset the handles first.
    trunk->tree_handle = node;
    nodes.push_back(node);
    return true;
  };
  const auto leave = [&](XTrunk* trunk) {
    // The state is applied on the way out, when the node has its children and is again on top of
    // the stack.
    if ((trunk->tree_state & 1) != 0) nodes.back()->setExpanded(true);
    nodes.pop_back();
  };
  walk_trunks(top, enter, leave);
}

// Qt deletes an item's children from the item's destructor, one call deeper
// per level, and taking an item's children walks all below them: a model
// nested many thousand levels deep would overflow the stack or take
// quadratic time. Children are taken from the deepest items up, so every
// item taken is a leaf, and nothing nested is left to delete.
void Ctree::ClearTree() {
  std::vector<QTreeWidgetItem*> items;  // every parent ahead of its children
  // Taking an item out of the widget passes its ownership to this function; the last loop deletes
  // it.
  for (int i = tree_->topLevelItemCount(); i-- > 0;) items.push_back(tree_->takeTopLevelItem(i));
  // The vector grows while it is read, so it is walked by index: push_back may move the storage
  // and invalidate iterators.
  for (std::size_t i = 0; i < items.size(); ++i)
    for (int c = 0; c < items[i]->childCount(); ++c) items.push_back(items[i]->child(c));
  // takeChildren only detaches. The detached items are still listed in the vector, so none is lost
  // and none is deleted twice.
  for (auto item = items.rbegin(); item != items.rend(); ++item) (*item)->takeChildren();
  for (QTreeWidgetItem* item : items) delete item;
}

// The order matters: the pressed trunk and the expansion are read from the old nodes, then the
// handles are cleared, then the nodes deleted, then new ones made. Any node pointer a caller held
// before the call is dead afterwards.
void Ctree::RebuildTree() {
  // Remembered as a trunk because its node is about to be deleted; the last line uses it to find
  // the new node and scroll there.
  XTrunk* pressed_trunk = TrunkOf(pressed_);
  SaveExpandedStates();
  for (int i = 0; i < view().trunk_count; ++i)
    if (XTrunk* t = view().GetTrunk(i)) t->tree_handle = nullptr;
  ClearTree();
  // A rebuild repaints the whole control: no mark or frame stays.
  frame_ = QRect();
  marks_.clear();
  mark_ = kNoMark;
  InsertTrunkItems(view().GetTrunk(0));
  // The old pointer would dangle. Clearing the button flags also ends a drag that was under way.
  pressed_ = nullptr;
  button_down_ = moved_ = 0;
  if (QTreeWidgetItem* node = NodeOf(pressed_trunk)) tree_->scrollToItem(node);
}

// The rebuilt tree has no current item, so the view's selection is put back at the end.
// setCurrentItem does not emit itemActivated, so ChooseNode is not run by it.
void Ctree::RefreshAll() {
  RefillKeyList(0);
  RebuildTree();
  SendToView(JCOM_REFRESH_SEARCH, 0, 0);
  if (QTreeWidgetItem* node = NodeOf(view().GetSelectedTrunk())) tree_->setCurrentItem(node);
}

// Brings the tree in line with a given trunk and leaves the view's selection alone. A null trunk,
// or one without a node, clears the current item and the frame.
void Ctree::ShowTrunk(XTrunk* trunk) {
  if (QTreeWidgetItem* node = NodeOf(trunk)) {
    tree_->setCurrentItem(node);
    pressed_ = node;
    // Read after setCurrentItem, which may scroll the row into view: the rectangle is in viewport
    // coordinates.
    frame_ = tree_->visualItemRect(node);
  } else {
    tree_->setCurrentItem(nullptr);
    tree_->clearSelection();
    pressed_ = nullptr;
    frame_ = QRect();
  }
  Repaint();
}

// Selects the node's trunk in the view. An unknown node leaves the view as it was but still clears
// pressed_.
void Ctree::ChooseNode(QTreeWidgetItem* node) {
  pressed_ = nullptr;
  // Only a node of a trunk is read: the message may carry any value.
  XTrunk* trunk = TrunkOf(node);
  if (trunk == nullptr) return;
  const int expanded = node->isExpanded() ? 1 : 0;
  view().SelectTrunk(IndexOf(trunk), 1, 0);
  view().Redraw(0);
  pressed_ = node;
  // OnRelease compares this stored state with the node's real one to notice that a node was opened
  // or closed, so the two must agree after each choice.
  trunk->tree_state = expanded;
}

void Ctree::LookAtSelected() {
  // Flights to an object take the search window's pan time.
  if (XTrunk* trunk = view().GetSelectedTrunk())
    view().LookAtTrunk(trunk, 1, nullptr, 1, nullptr, view().m_eye_maxmsec, 0, 0);
}

// Mode 2 places the mark at the point and draws it. Mode 1 ignores the point, draws the mark once
// more at its old place, which removes it, and then forgets it.
void Ctree::DrawDragMark(QPoint point, int mode) {
  if (mode == 2) mark_ = point;
  if (mark_ != kNoMark) {
    // The corners are both inside a QRect, hence the -1. A mark at (50, 40) covers (18, 30) to
    // (149, 49), which is 132 by 20 pixels.
    const QRect r(QPoint(mark_.x() - 32, mark_.y() - 10), QPoint(mark_.x() + 100 - 1, mark_.y() + 10 - 1));
    // Exclusive-or: the same rectangle drawn again removes it.
    auto same = std::find(marks_.begin(), marks_.end(), r);
    if (same != marks_.end()) marks_.erase(same);
    else marks_.push_back(r);
  }
  if (mode == 1) mark_ = kNoMark;
  Repaint();
}

// Starts a possible drag. The trunk is selected in the view at once, and OnRelease later takes the
// dragged trunk from that selection. On empty space pressed_ is null, so the moves and the release
// that follow do nothing to the model.
void Ctree::OnPress(QPoint point) {
  button_down_ = 1;
  moved_ = 0;
  // Gives the first OnMove a point to compare with, so a move event at the same place does not
  // count as dragging.
  current_ = point;
  pressed_ = tree_->itemAt(point);
  XTrunk* trunk = TrunkOf(pressed_);
  if (trunk == nullptr) return;
  view().SelectTrunk(IndexOf(trunk), 1, 0);
  view().Redraw(0);
  DrawDragMark(point, 2);
}

void Ctree::OnMove(QPoint point, bool button_held) {
  previous_ = current_;
  current_ = point;
  if (pressed_ == nullptr) return;
  // The button is up although no release was handled here, so the drag is dropped and its mark
  // removed.
  if (button_down_ == 1 && !button_held) {
    button_down_ = 0;
    DrawDragMark(point, 1);
  } else if (button_down_ != 0 && previous_ != current_) {
    moved_ = 1;
    const int kept = view().notification_switch;
    view().notification_switch = 1;
    // The old mark goes first, then the new one is placed. In the other order the old rectangle
    // would stay behind.
    DrawDragMark(point, 1);
    DrawDragMark(point, 2);
    // The earlier value is put back, not a fixed one, so a setting made by a caller survives.
    view().notification_switch = kept;
  }
}

// Ends a press in two steps: first the mark is removed, then, if the pointer had moved with the
// button down, the trunk is dropped on the node under the point.
void Ctree::OnRelease(QPoint point, bool shift) {
  XTrunk* dragged = view().GetSelectedTrunk();
  if (dragged != nullptr && pressed_ != nullptr) {
    if (QTreeWidgetItem* node = NodeOf(dragged)) {
      const int expanded = node->isExpanded() ? 1 : 0;
      // A difference means the node was opened or closed since its state was stored, for instance
      // stored 0 and now 1.
      if (expanded == dragged->tree_state) {
        DrawDragMark(point, 1);
      } else {
        // The expand button was clicked: the tree repaints itself, which
        // takes the mark with it.
        dragged->tree_state = expanded;
        marks_.clear();
        mark_ = kNoMark;
        Repaint();
      }
    }
  }
  // Worked out before the flags are cleared, so that each early return below leaves no drag
  // pending.
  const bool dragging = button_down_ != 0 && moved_ != 0;
  button_down_ = moved_ = 0;
  if (!dragging || pressed_ == nullptr || dragged == nullptr) return;
  QTreeWidgetItem* target_node = tree_->itemAt(point);
  if (target_node == nullptr || target_node == pressed_) return;
  XTrunk* target = TrunkOf(target_node);
  if (!tree::drop_allowed(dragged, target)) return;
  const int kept = view().notification_switch;
  view().notification_switch = 1;
  // With Shift the trunk goes under the root, trunk 0, whichever permitted node was hit.
  if (shift) target = view().GetTrunk(0);
  MoveTrunkKeepingPlace(dragged, target);
  // After a move under the root the dragged trunk itself is selected, otherwise its new parent.
  XTrunk* chosen = target == view().GetTrunk(0) ? dragged : target;
  view().notification_switch = kept;
  view().SelectTrunk(IndexOf(chosen), 1, 0);
  view().Redraw(0);
  // The nodes still show the old parent until this rebuild. It deletes them, so target_node must
  // not be used afterwards.
  RefreshAll();
}

void Ctree::MoveTrunkKeepingPlace(XTrunk* trunk, XTrunk* new_parent) {
  if (trunk == nullptr || new_parent == nullptr) return;
  tree::move_trunk_keeping_place(*trunk, *new_parent);
}

// Reorders the trunks only. The nodes keep their old order until a rebuild, which RunCommand asks
// for right after.
void Ctree::SortChildren(XTrunk* trunk) {
  if (trunk != nullptr) tree::sort_children(*trunk, label_key_);
}

void Ctree::OnContextMenu(QPoint point) {
  QTreeWidgetItem* node = tree_->itemAt(point);
  if (node == nullptr) return;
  std::unique_ptr<QMenu> menu = tree::make_tree_popup(!view().user_name.empty(), view().m_up_atr_with_unit);
  const QPoint screen = tree_->viewport()->mapToGlobal(point);
  int id = 0;
  // A runner that has been set replaces the real menu and returns the id itself. Otherwise exec
  // waits in its own event loop and gives null when the menu is closed without a choice, which
  // leaves id at 0.
  if (popup_runner_) {
    id = popup_runner_(*menu, screen);
  } else if (QAction* chosen = menu->exec(screen)) {
    id = chosen->data().toInt();
  }
  // The node may have no trunk, as with the placeholder row; RunCommand accepts null.
  if (id != 0) RunCommand(id, TrunkOf(node));
}

void Ctree::SendToView(platform::Message m, platform::WParam w, platform::LParam l) {
  if (context().view != platform::WindowHandle::none) platform::send_message(context().view, m, w, l);
}

// The first switch holds the commands that cope with a null trunk, and they return from it. Below
// the null check the trunk can be used freely, so a new command belongs in the first switch only
// if it handles null itself.
void Ctree::RunCommand(int id, XTrunk* trunk) {
  using namespace tree::popup;
  XView& v = view();
  const int index = IndexOf(trunk);
  // The receiver gets the trunk's index, not its address.
  auto to_3d = [&](platform::Message m, platform::LParam l) {
    platform::send_message(v.main_window, m, static_cast<platform::WParam>(index), l);
  };
  // Commands that need no trunk, or tell the user when there is none.
  switch (id) {
    case kWithUnit: v.m_up_atr_with_unit = tree::toggled_with_unit(v.m_up_atr_with_unit); return;
    case kPasteTable:
      v.PasteAttributeTable();
      // The view window is told first; then the tree is rebuilt, because pasted values may be the
      // very labels it shows.
      SendToView(JCOM_REFRESH_ATTR, 0, 0);
      RefreshAll();
      return;
    case kPrint:
      if (trunk == nullptr) platform::message_box(kPointAtText, kPrintCaption, platform::kMbOk);
      else PrintSubtree(trunk);
      return;
    case kCopyTable:
    case kCopyTableWithRefer:
      if (trunk == nullptr) platform::message_box(kPointAtText, kCopyCaption, platform::kMbOk);
      else CopyAttributeTable(trunk, id == kCopyTableWithRefer ? 1 : 0);
      return;
    default: break;
  }
  if (trunk == nullptr) return;
  switch (id) {
    case kSortChildren:
      SortChildren(trunk);  // each child moved marks the file holding its line
      RefreshAll();
      break;
    case kLookClose: v.LookAtTrunk(trunk, 1, nullptr, 1, nullptr, v.m_eye_maxmsec, 0, 2000); break;
    case kEyeOfObject: to_3d(kEyeSet, 0); break;
    case kCopyTrunk: to_3d(JCOM_COPY_TRUNK, 0); break;
    case kCopyTrunkTree: to_3d(JCOM_COPY_TRUNK_TREE, 1); break;
    case kPasteUnder: to_3d(JCOM_PASTE_UNDER, 1); break;
    case kCadText: {
      std::string text;
      v.WriteTrunkCadText(trunk, &text, 1);
      clipboard_put_text(text.c_str(), 0);
      break;
    }
    case kShowTrunk:
    case kShowTree:
    case kHideTrunk:
    case kHideTree:
      // The first argument is show or hide, the second is 1 for the whole subtree: kHideTree gives
      // 0 and 1, kShowTrunk gives 1 and 0.
      trunk->SetVisible(id == kShowTrunk || id == kShowTree ? 1 : 0, id == kShowTree || id == kHideTree ? 1 : 0);
      v.Redraw(0);
      break;
    case kDeleteTrunk: to_3d(JCOM_DELETE_TRUNK, 0); break;
    case kDeleteTree: to_3d(JCOM_DELETE_TRUNK_TREE, 0); break;
    case kIdsZero:
    case kIdsFill:
    case kIdsRenew:
      if (id == kIdsZero) tree::clear_ids(v, *trunk);
      else if (id == kIdsFill) tree::fill_missing_ids(v, *trunk);
      else tree::renumber_ids(v, *trunk);
      RebuildTree();  // each id changed marked the file holding its trunk's line
      break;
    case kReferReexpand:
    case kReferExpand:
    case kReferFold:
    case kReferWrite:
      XView::SetWaitCursor();
      if (id == kReferWrite) {
        v.SaveModifiedRefers(trunk);
      } else {
        // Expanding runs only the last step. Folding folds, selects the trunk again and refreshes
        // the tree. Re-expanding folds and selects, then expands.
        if (id != kReferExpand) {
          v.FoldReferAndNotify(trunk);
          v.SelectTrunk(index, 1, 0);
        }
        if (id == kReferFold) RefreshAll();
        else v.ExpandReferAndNotify(trunk);
      }
      XView::RestoreCursor();
      break;
    case kShadowOn: to_3d(JCOM_SET_SHADOW_TREE, 1); break;
    case kShadowOff: to_3d(JCOM_SET_SHADOW_TREE, 0); break;
    default: break;  // the notes and the layer entries do nothing
  }
}

// Any result but 1 leaves the tree untouched. After a deletion the label key goes back to index 3,
// since the key list is collected anew.
void Ctree::DeleteSelected() {
  if (view().DeleteSelectedTrunk() != 1) return;
  RefillKeyList(1);
  RebuildTree();
}

// The trunk must not be null, which RunCommand checks. Reference attributes are applied before the
// keys are collected, and the keys before the header and rows are written.
void Ctree::CopyAttributeTable(XTrunk* trunk, int with_refer) {
  XView& v = view();
  // A trunk that is no reference itself is handled through the reference it lies under.
  XTrunk* refer = trunk->IsRefer() != 0 ? trunk : v.FindReferAncestor(trunk);
  v.ApplyReferAttributes(refer, nullptr, 1);
  if (keys_) keys_(trunk);
  std::string text = v.AttributeTableHeader();
  v.WriteAttributeRows(&text, trunk, with_refer);
  clipboard_put_text(text.c_str(), 0);
}

// Cancelling the form changes nothing stored. Cancelling the question that follows stops only the
// chart: the choices made in the form have been taken over and written by then.
void Ctree::PrintSubtree(XTrunk* trunk) {
  if (trunk == nullptr) return;
  const ProgramPaths& paths = program_paths();
  print_items_.Read(tree::print_items_read_path(paths.settings_folder, paths.host_folder));
  if (keys_) keys_(trunk);
  tree::PrintForm form;
  const char* name = trunk->GetAttributeText("#name");
  form.title = name != nullptr ? name : "";
  for (const std::string& key : view().attribute_columns) form.AddKey(key);
  // The form works on copies, so print_items_ changes only after OK.
  for (int i = 0; i < tree::kFormRows; ++i) form.rows[i] = print_items_.items[i];
  const bool ok = form_runner_ ? form_runner_(form) : tree::run_print_form_dialog(form);
  if (!ok) return;
  for (int i = 0; i < tree::kFormRows; ++i) {
    if (!print_items_.Take(i, form.rows[i]))
      std::fprintf(stderr, "kobu: print item %d keeps its earlier key: the new one holds a line end\n", i + 1);
  }
  // Without a settings folder the choices are not written to disk.
  if (!paths.settings_folder.empty()) print_items_.Write(paths.settings_folder / tree::kPrintItemFile);
  // "[%s]の下をクリップボードにあげます。" or "[%s]の下を印刷し、かつクリップボードにあげます。"
  const std::string question =
      "[" + form.title + "]" +
      (form.clipboard_only == 1
           ? "\x82\xcc\x89\xba\x82\xf0\x83\x4e\x83\x8a\x83\x62\x83\x76\x83\x7b\x81\x5b\x83\x68\x82\xc9\x82\xa0\x82\xb0"
             "\x82\xdc\x82\xb7\x81\x42"
           : "\x82\xcc\x89\xba\x82\xf0\x88\xf3\x8d\xfc\x82\xb5\x81\x41\x82\xa9\x82\xc2\x83\x4e\x83\x8a\x83\x62\x83\x76"
             "\x83\x7b\x81\x5b\x83\x68\x82\xc9\x82\xa0\x82\xb0\x82\xdc\x82\xb7\x81\x42");
  if (platform::message_box(question, kPrintCaption, platform::kMbOkCancel) != platform::kIdOk) return;
  // The keys come from print_items_, not from the form, so a row that was refused above is charted
  // with its earlier key.
  tree::make_block_chart(view(), *trunk, tree::ticked_keys(print_items_),
                         form.clipboard_only == 1 ? tree::kChartClipboard : tree::kChartPrint | tree::kChartClipboard);
}

// update only schedules a paint, and Qt merges several requests, so removing and placing a mark in
// one move normally shows as one paint.
void Ctree::Repaint() {
  overlay_->resize(tree_->viewport()->size());
  overlay_->raise();
  overlay_->update();
}

// For JCOM_REFRESH_TREE, l selects the work: 0 shows the trunk, 1 rebuilds the nodes, 2 resets the
// key, rebuilds, has the search refreshed and then shows the trunk.
platform::LResult Ctree::OnMessage(platform::Message m, platform::WParam w, platform::LParam l) {
  switch (m) {
    case JCOM_REFRESH_TREE: {
      XTrunk* trunk = tree::trunk_of_message(view(), static_cast<std::uintptr_t>(w));
      if (l == 1 || l == 2) {
        if (l == 2) RefillKeyList(1);
        RebuildTree();
        if (l == 2) SendToView(JCOM_REFRESH_SEARCH, 0, 0);
      }
      // Comes after the rebuild, so that the frame and the current item refer to the new node.
      if (l == 0 || l == 2) ShowTrunk(trunk);
      return 1;
    }
    case kTreeItemChosen:
      ChooseNode(reinterpret_cast<QTreeWidgetItem*>(w));
      return 1;
    case JCOM_DELETE_SELECTED:
      DeleteSelected();
      return 1;
    default:
      return ToolWindow::OnMessage(m, w, l);
  }
}

// The filter sees each event before the tree does. Returning false lets the tree handle it too, so
// what the tree opens or closes on a press can be seen in OnRelease.
bool Ctree::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    DeleteSelected();
    return false;
  }
  if (watched != tree_->viewport()) return false;
  switch (event->type()) {
    case QEvent::Resize: overlay_->resize(tree_->viewport()->size()); return false;
    case QEvent::MouseButtonPress: {
      // The second press of a double click has another event type and goes to the tree alone.
      auto* e = static_cast<QMouseEvent*>(event);
      // Only the left and right buttons drive the tree's own handling.
      if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return false;
      const QPoint p = e->position().toPoint();
      OnPress(p);
      if (e->button() == Qt::RightButton) {
        // Press and release are run together at one point: the trunk is selected, the mark is gone
        // and no drag is pending when the menu opens.
        OnRelease(p, false);
        OnContextMenu(p);
        return true;  // the tree never sees the right press
      }
      return false;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      OnMove(e->position().toPoint(), (e->buttons() & Qt::LeftButton) != 0);
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      // The right button's release was already dealt with at its press.
      if (e->button() != Qt::LeftButton) return false;
      OnRelease(e->position().toPoint(), (e->modifiers() & Qt::ShiftModifier) != 0);
      return false;
    }
    default: return false;
  }
}
