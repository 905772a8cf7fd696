/*
 * Lays out the preview form and connects its controls to the preview pane. The read limit lives in
 * the pane's view; the box only shows it and is read back when editing finishes. ShowFile
 * remembers the path it displays, and a drag from the handle later drops that same path. The mouse
 * is grabbed from the press on the handle to the release, so the form sees the release wherever it
 * happens.
 */
#include "shell/goods/preview_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <charconv>

#include "platform/prompts.h"
#include "platform/session/cursors.h"
#include "platform/text_codec.h"
#include "shell/goods/item_drop.h"
#include "shell/goods/preview_pane.h"
#include "xview/core/xview.h"

CselebXview::CselebXview(std::function<void()> open_last_folder, std::function<platform::WindowHandle()> drop_target,
                         QWidget* parent)
    : QWidget(parent), drop_target_(std::move(drop_target)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* row = new QHBoxLayout;
  handle_ = new QLabel(this);
  // With a handle size of 30 the picture is 24 pixels and the label 28, both inside the 30 pixel
  // square that mousePressEvent tests.
  handle_->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(kHandleSize - 6, kHandleSize - 6));
  handle_->setFixedSize(kHandleSize - 2, kHandleSize - 2);
  handle_->setToolTip(QString::fromUtf8("ここから 3D 画面へドラッグします"));
  // Presses on the picture belong to the form, which starts the drag.
  handle_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The controls beside the handle scroll sideways in a narrow column
  // rather than being cut.
  auto* controls = new QWidget;
  auto* controls_row = new QHBoxLayout(controls);
  controls_row->setContentsMargins(0, 0, 0, 0);
  limit_box_ = new QLineEdit(controls);
  // Room for six digits plus 16 pixels for the frame and margins, in whatever font is in use.
  limit_box_->setFixedWidth(limit_box_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
  open_last_ = new QPushButton(QString::fromUtf8("最後の位置を開く"), controls);
  // Keeps Enter in the limit box from pressing this button when the form sits in a dialog.
  open_last_->setAutoDefault(false);
  controls_row->addWidget(new QLabel(QString::fromUtf8("表示制限数"), controls));
  controls_row->addWidget(limit_box_);
  controls_row->addWidget(open_last_);
  controls_row->addStretch(1);
  auto* scroller = new QScrollArea(this);
  scroller->setFrameShape(QFrame::NoFrame);
  // The scroll area does not resize its widget by default, so the controls must have their full
  // size before they are handed over.
  controls->adjustSize();
  scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroller->setWidget(controls);
  // The scroll bar's height is reserved from the start, so the bar does not cover the controls
  // when it appears.
  scroller->setFixedHeight(controls->sizeHint().height() +
                           scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller));
  // Without this the scroll area's own minimum width would stop the column from being made narrow.
  scroller->setMinimumWidth(1);
  row->addWidget(handle_, 0, Qt::AlignTop);
  row->addWidget(scroller, 1);
  layout->addLayout(row);
  preview_ = new PreviewPane({5, 18, 5, 5}, this);
  preview_->setMinimumSize(40, 100);
  layout->addWidget(preview_, 1);
  connect(limit_box_, &QLineEdit::editingFinished, this, [this] { ReadLimitFromBox(); });
  connect(open_last_, &QPushButton::clicked, this, [open = std::move(open_last_folder)] {
    if (open) open();
  });
  // Comes last because it writes to both the preview and the box, which must exist by then.
  set_read_limit(100);
}

int CselebXview::read_limit() const { return preview_->view().m_xview_read_limit; }

void CselebXview::set_read_limit(int limit) {
  preview_->view().m_xview_read_limit = limit;
  limit_box_->setText(QString::number(limit));
}

bool CselebXview::ReadLimitFromBox() {
  const std::string text = limit_box_->text().trimmed().toStdString();
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one integer in the range of int: "12a" stops before its end,
  // "99999999999" is out of range, and "+5" is refused because from_chars takes no plus sign.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    platform::message_box(platform::utf8_to_cp932("整数を入力してください。"), platform::utf8_to_cp932("物品"));
    // The box goes back to the limit still in force, so it does not keep showing refused text.
    limit_box_->setText(QString::number(read_limit()));
    return false;
  }
  // "-7" becomes -1, while -1 and 0 pass unchanged. The box is rewritten as well, so "007" then
  // reads "7".
  set_read_limit(value < -1 ? -1 : value);
  return true;
}

void CselebXview::ShowFile(const std::string& path) {
  path_ = path;
  preview_->ShowFile(path, kEyeDistance);
}

void CselebXview::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // The layout has no margins, so the handle lies at the form's origin and plain coordinates are
  // enough for the test.
  if (e->button() == Qt::LeftButton && p.x() < kHandleSize && p.y() < kHandleSize) {
    platform::set_cursor(platform::CursorShape::drag_fig);
    // Without the grab, a release over another window would not reach this form and nothing would
    // be dropped.
    grabMouse();
  }
  QWidget::mousePressEvent(e);
}

void CselebXview::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    // The grab ends and the cursor returns to the arrow before the drop is sent, so the receiver
    // handles the file with the mouse free.
    releaseMouse();
    platform::set_cursor(platform::CursorShape::arrow);
    // While no file has been previewed the path is empty, and DropModelFileAt sends nothing.
    if (drop_target_) DropModelFileAt(*e, path_, drop_target_());
  }
  QWidget::mouseReleaseEvent(e);
}
