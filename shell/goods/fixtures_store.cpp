/*
 * Shows the fixture files of a base folder in a list with a preview, and lets one be dragged out.
 * A refresh fills entries_ and then the list from it, row for row, so a row number indexes both.
 * StoreEvents filters the mouse and wheel events and hands presses and releases to the store: the
 * press fixes the path and previews it, the release drops it.
 */
#include "shell/goods/fixtures_store.h"

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/qt/window_host.h"
#include "platform/session/cursors.h"
#include "platform/text_codec.h"
#include "shell/goods/item_drop.h"
#include "shell/goods/preview_pane.h"
#include "shell/slots/text_sized.h"
#include "xview/core/xview.h"

// The list's viewport never sees mouse moves (no drag selection, no
// hover); a press picks the drag path, the release drops it.
class CDLG_BIHIN::StoreEvents : public QObject {
 public:
  explicit StoreEvents(CDLG_BIHIN& store) : store_(store) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == &store_.dialog()) return DialogEvent(e);
    switch (e->type()) {
      case QEvent::MouseMove: return true;
      case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        // The event still goes on to the list afterwards, so a press also moves the selection in
        // the usual way.
        if (m->button() == Qt::LeftButton) store_.OnPress(static_cast<int>(m->position().y()));
        break;
      }
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) store_.OnRelease(*m);
        break;
      }
      default: break;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  // The wheel turned anywhere in the store moves the preview's camera; a
  // press on the store's own surface gives "更新" the focus.
  bool DialogEvent(QEvent* e) {
    if (e->type() == QEvent::Wheel) {
      // One pass only: what the preview leaves comes back up to the store.
      if (forwarding_) return true;
      auto* w = static_cast<QWheelEvent*>(e);
      QWidget& host = store_.preview().host();
      // The position is mapped again because the event carries it relative to its receiver; the
      // turn, buttons and modifiers are passed on unchanged.
      QWheelEvent moved(host.mapFromGlobal(w->globalPosition()), w->globalPosition(), w->pixelDelta(),
                        w->angleDelta(), w->buttons(), w->modifiers(), w->phase(), w->inverted());
      // sendEvent returns only after delivery, so the flag covers just the time in which an unused
      // wheel event can climb back to the dialog.
      forwarding_ = true;
      QApplication::sendEvent(&host, &moved);
      forwarding_ = false;
      return true;
    }
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
      store_.refresh_button().setFocus(Qt::MouseFocusReason);
    return false;
  }

  CDLG_BIHIN& store_;
  bool forwarding_ = false;
};

CDLG_BIHIN::CDLG_BIHIN(const ToolWindowContext& context, BaseFolderSource base_folder)
    : ToolWindow(context), base_folder_source_(std::move(base_folder)) {
  QDialog& d = dialog();
  d.setWindowTitle(QString::fromUtf8("備品倉庫"));
  d.setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(&d);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  refresh_ = new QPushButton(QString::fromUtf8("更新"), &d);
  // Enter in the store does nothing.
  refresh_->setAutoDefault(false);
  refresh_->setDefault(false);
  list_ = new QListWidget(&d);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  preview_ = new PreviewPane({1, 5, 5, 5}, &d);
  fit_to_characters(list_, 16, 4);
  preview_->setMinimumSize(40, 60);
  layout->addWidget(refresh_, 0, Qt::AlignLeft);
  layout->addWidget(list_, 1);
  layout->addWidget(preview_, 2);
  events_ = std::make_unique<StoreEvents>(*this);
  list_->viewport()->installEventFilter(events_.get());
  d.installEventFilter(events_.get());
  QObject::connect(refresh_, &QPushButton::clicked, &d, [this] { RefreshList(); });
  QObject::connect(list_, &QListWidget::currentRowChanged, &d, [this] { OnSelectionChange(); });
}

// The filter object refers back to this store, so it is taken off both widgets before the members
// go. The cursor is put back in case the store is closed between a press and its release.
CDLG_BIHIN::~CDLG_BIHIN() {
  if (list_) list_->viewport()->removeEventFilter(events_.get());
  dialog().removeEventFilter(events_.get());
  if (platform::current_cursor() == platform::CursorShape::drag_fig) platform::set_cursor(platform::CursorShape::arrow);
}

void CDLG_BIHIN::SetBaseFolder(std::string folder) {
  base_folder_ = std::move(folder);
  RefreshList();
}

// The folder is asked for anew here, so a login or a change of data folder since the last showing
// is picked up.
void CDLG_BIHIN::AfterShown() {
  if (base_folder_source_) SetBaseFolder(base_folder_source_());
}

void CDLG_BIHIN::RefreshList() {
  const std::string folder = FixtureEntries::FolderOf(base_folder_);
  preview_->view().SetModelFilePath(folder.c_str(), 1);
  entries_.Refresh(base_folder_);
  // Clearing and filling would move the current row and call OnSelectionChange while the list and
  // entries_ do not yet match.
  const QSignalBlocker quiet(list_);
  list_->clear();
  // One item for each entry, headers included, in the same order: PathAtY and OnSelectionChange
  // depend on it. Only the shown text is converted; paths are built from the bytes in entries_.
  for (const FixtureEntry& e : entries_.entries())
    list_->addItem(QString::fromStdString(platform::cp932_to_utf8(e.text)));
}

std::string CDLG_BIHIN::PathAtY(int y) const {
  const auto& entries = entries_.entries();
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    if (entries[static_cast<std::size_t>(i)].kind != FixtureEntryKind::File) continue;
    const QRect r = list_->visualItemRect(list_->item(i));
    // Both bounds are strict: a row with top 20 and height 16 takes y from 21 to 35, and 20
    // belongs to no row. The rectangle follows scrolling, as y does.
    if (r.top() < y && y < r.top() + r.height()) return FixtureEntries::PathOf(base_folder_, entries[static_cast<std::size_t>(i)].text);
  }
  return {};
}

void CDLG_BIHIN::OnSelectionChange() {
  const int row = list_->currentRow();
  const auto& entries = entries_.entries();
  // The current row is -1 when nothing is selected.
  if (row < 0 || row >= static_cast<int>(entries.size())) return;
  // A header names no file and so shows the empty model.
  preview_->ShowFile(FixtureEntries::PathOf(base_folder_, entries[static_cast<std::size_t>(row)].text), kEyeDistance);
}

// A press on a header or empty space leaves drag_path_ empty, which clears any earlier path and
// makes the release drop nothing.
void CDLG_BIHIN::OnPress(int y) {
  drag_path_ = PathAtY(y);
  preview_->ShowFile(drag_path_, kEyeDistance);
  platform::set_cursor(platform::CursorShape::drag_fig);
}

// Qt sends the release to the widget that took the press, so it arrives here even when the button
// is let go over another window. The cursor is reset before the early return so that an empty drag
// restores it too.
void CDLG_BIHIN::OnRelease(const QMouseEvent& release) {
  platform::set_cursor(platform::CursorShape::arrow);
  if (drag_path_.empty() || context().xview == nullptr) return;
  DropModelFileAt(release, drag_path_, context().xview->main_window);
}

// "C:\data" becomes "C:\data\", a path already ending in either slash is kept, and an empty one
// stays empty rather than turning into a root.
std::string FixturesBaseFolder(const std::string& data_folder, const std::string& shared_folder, bool logged_in) {
  std::string folder = logged_in ? shared_folder : data_folder;
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}
