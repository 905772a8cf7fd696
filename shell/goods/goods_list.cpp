/*
 * Keeps the listed files in rows_ and mirrors them one for one in the widget, so a widget row
 * number is also an index into rows_. Showing a folder and clicking a header both end in a sort of
 * rows_ and a complete refill. The viewport's left button events are handled here before Qt's own
 * handling: a press leads to the preview and the remembered drag path, a release to the drop, a
 * double click to the clipboard.
 */
#include "shell/goods/goods_list.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "common/draw/desktop.h"
#include "platform/qt/folder_places.h"
#include "platform/session/cursors.h"
#include "platform/text_codec.h"
#include "shell/goods/item_drop.h"
#include "shell/program_paths.h"
#include "xview/core/xview.h"

namespace {

struct Column {
  const char* header;
  int width;
  Qt::Alignment alignment;
};

// The order must match GoodsColumn, because the clicked index goes to the sort unchanged, and the
// texts array in FillList, which is read by the same index.
constexpr Column kColumns[] = {
    {"名前", 150, Qt::AlignLeft},         {"サイズ", 70, Qt::AlignRight},    {"ファイルの種類", 120, Qt::AlignLeft},
    {"更新日時", 120, Qt::AlignLeft},     {"属性", 40, Qt::AlignRight},
};

QString FromSjis(const std::string& text) { return QString::fromStdString(platform::cp932_to_utf8(text)); }

}  // namespace

CListCtrlView::CListCtrlView(Preview preview, std::function<platform::WindowHandle()> drop_target, QWidget* parent)
    : QTreeWidget(parent), preview_(std::move(preview)), drop_target_(std::move(drop_target)) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  // Qt's own sorting would move the items without moving rows_, and PathAt would then name the
  // wrong file.
  setSortingEnabled(false);
  setColumnCount(static_cast<int>(std::size(kColumns)));
  QStringList headers;
  for (const Column& c : kColumns) headers << QString::fromUtf8(c.header);
  setHeaderLabels(headers);
  for (int i = 0; i < columnCount(); ++i) {
    setColumnWidth(i, kColumns[i].width);
    headerItem()->setTextAlignment(i, kColumns[i].alignment | Qt::AlignVCenter);
  }
  // Turning sorting off also makes the header unclickable, so this has to come after it for
  // sectionClicked to arrive.
  header()->setSectionsClickable(true);
  header()->setStretchLastSection(false);
  connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { OnColumnClick(column); });
}

void CListCtrlView::ShowFolder(const std::filesystem::path& folder) {
  folder_ = folder;
  rows_ = ListGoodsFolder(folder, kGoodsFilter);
  // The sort state outlives the folder: a list sorted by size, descending, shows the next folder
  // the same way.
  sort_.Sort(rows_);
  FillList();
}

void CListCtrlView::OnColumnClick(int column) {
  sort_.Click(column);
  sort_.Sort(rows_);
  FillList();
}

void CListCtrlView::FillList() {
  clear();
  for (const GoodsRow& row : rows_) {
    auto* item = new QTreeWidgetItem(this);
    const std::string texts[] = {row.name, row.SizeText(), row.TypeText(), row.DateText(), row.AttributeText()};
    for (int i = 0; i < columnCount(); ++i) {
      // The row texts are Shift-JIS and pass through UTF-8 to become Qt strings.
      item->setText(i, FromSjis(texts[i]));
      item->setTextAlignment(i, kColumns[i].alignment | Qt::AlignVCenter);
    }
    item->setIcon(0, row.is_folder ? platform::qt::folder_icon() : platform::qt::file_icon(row.host));
  }
}

std::string CListCtrlView::PathAt(const QPoint& viewport_point) const {
  const QModelIndex index = indexAt(viewport_point);
  // The list is flat, so the model row is the position in rows_; the bound is checked before
  // indexing.
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  return stored_path(rows_[static_cast<std::size_t>(index.row())].host);
}

bool CListCtrlView::CopyFileToClipboard(const std::string& path) {
  const std::optional<std::string> text = XView::ReadModelFileText(path);
  // The text stops at its first zero byte, as the clipboard takes it.
  return text && clipboard_put_text(text->c_str(), 0) == 1;
}

bool CListCtrlView::viewportEvent(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      // The press is the list's own: a click neither selects nor focuses.
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() != Qt::LeftButton) break;
      // The cursor changes before the row is looked up, so a press on empty space shows the drag
      // cursor too; the release sets the arrow again.
      platform::set_cursor(platform::CursorShape::drag_fig);
      const std::string path = PathAt(m->position().toPoint());
      if (path.empty()) return true;
      drag_path_ = path;
      if (preview_) preview_(path);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() != Qt::LeftButton) break;
      platform::set_cursor(platform::CursorShape::arrow);
      if (drop_target_) DropModelFileAt(*m, drag_path_, drop_target_());
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() != Qt::LeftButton) break;
      if (const std::string path = PathAt(m->position().toPoint()); !path.empty()) CopyFileToClipboard(path);
      return true;
    }
    // Moves are swallowed so that Qt does not start a selection or drag of its own while the
    // button is held.
    case QEvent::MouseMove: return true;
    default: break;
  }
  return QTreeWidget::viewportEvent(e);
}
