// The attribute window's widgets.
#include "panels/attribute/prop_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "common/draw/desktop.h"
#include "common/ini/inirw.h"
#include "panels/attribute/cell_text.h"
#include "platform/text_codec.h"
#include "scene/tree/xtrunk.h"
#include "shell/ledger/daityou.h"
#include "shell/paste_guarded.h"
#include "shell/slots/text_sized.h"
#include "xview/core/xview.h"
#include "shell/widget_text.h"

namespace {

constexpr char kFontKey[] = "m_prop_edit_fontsize";
constexpr int kMinFont = 10, kMaxFont = 32;

// The cell frame, drawn over the list's cells without taking the mouse.
class CellFrame : public QWidget {
 public:
  // Clicks pass through the frame to the list's viewport, where eventFilter turns them into cells.
  explicit CellFrame(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
  QColor colour = Qt::black;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(colour, 1));
    p.setBrush(Qt::NoBrush);
    // With a 1-pixel pen drawRect paints one pixel past the given width and height, so the
    // rectangle is shrunk to keep the right and bottom lines inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// A key that puts text in an editor: printable characters without a
// command modifier.
bool makes_character(const QKeyEvent& e) {
  const QString text = e.text();
  // The test for empty text is needed because all_of is true for an empty range; without it keys
  // that carry no text would count as characters.
  if (text.isEmpty() || (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

}  // namespace

// Builds the widgets, then connects them, then installs the event filters, and last applies the
// font, columns and ledger names. The ledgers pointer may be null; the ledger box then stays
// empty. The window opens without rows until a Refresh fills the list.
CProp::CProp(const ToolWindowContext& context, CDaityou* ledgers, Committed committed)
    : ToolWindow(context),
      form_(*context.xview,
            [ledgers]() -> const std::vector<std::string>* {
              // The form asks for the ledger's fields through this function, so it follows a later
              // change of the current ledger. Null means that there is no ledger to take fields
              // from.
              if (ledgers == nullptr || !ledgers->current_is_real()) return nullptr;
              return &ledgers->at(ledgers->current()).fields;
            }),
      widths_(attribute::ColumnWidths::Load()),
      ledgers_(ledgers),
      committed_(std::move(committed)) {
  QDialog& d = dialog();
  d.setObjectName(QString::number(kTemplate));
  d.setWindowTitle(QStringLiteral("属性変更窓"));
  // The top rows, the list, the splitter bar, the editor and the copy
  // button in one column; the editor pane keeps its height as the window
  // changes its size.
  auto* column = new QVBoxLayout(&d);
  auto* top = new QHBoxLayout;
  sort_ = with_id(new QPushButton(QStringLiteral("更新"), &d), 1080);
  fit_to_text(sort_);
  tabs_ = with_id(new QTabBar(&d), 1074);
  tabs_->setUsesScrollButtons(false);
  tabs_->setExpanding(false);
  tabs_->addTab(QStringLiteral("属性"));
  tabs_->addTab(QStringLiteral("ﾄﾗﾝｸ"));
  tabs_->addTab(QStringLiteral("ﾘｰﾌﾞｽ"));
  item_ = with_id(new QSpinBox(&d), 1168);
  // Stays hidden until Refresh finds the item tab chosen and a trunk to show.
  item_->hide();
  font_field_ = with_id(new QLineEdit(&d), 1222);
  font_field_->setFixedWidth(font_field_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
  top->addWidget(sort_);
  top->addWidget(tabs_);
  top->addWidget(item_);
  top->addStretch();
  top->addWidget(font_field_);
  column->addLayout(top);
  auto* ledger_row = new QHBoxLayout;
  auto* ledger_label = with_id(new QLabel(QStringLiteral("台帳"), &d), 1143);
  ledger_ = with_id(new QComboBox(&d), 1139);
  ledger_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ledger_->setMinimumContentsLength(6);
  only_owned_ = with_id(new QCheckBox(QStringLiteral("持っているアイテムだけ表示"), &d), 1142);
  ledger_row->addWidget(ledger_label);
  ledger_row->addWidget(ledger_, 1);
  ledger_row->addWidget(only_owned_);
  column->addLayout(ledger_row);
  list_ = with_id(new QTableWidget(&d), 152);
  list_->setShowGrid(true);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setFocusPolicy(Qt::StrongFocus);
  list_->verticalHeader()->hide();
  fit_to_characters(list_, 12, 6);
  column->addWidget(list_, 1);
  // As a child of the viewport, the frame can use the list's column and row viewport positions
  // unchanged.
  frame_ = new CellFrame(list_->viewport());
  frame_->hide();
  bar_ = with_id(new QPushButton(&d), 1216);
  bar_->setCursor(Qt::SizeVerCursor);
  bar_->setFixedHeight(5);
  column->addWidget(bar_);
  editor_ = with_id(new PasteGuarded<QPlainTextEdit>(&d), 1051);
  editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  column->addWidget(editor_);
  copy_ = with_id(new QPushButton(QStringLiteral("｜を付けてコピー"), &d), 1217);
  fit_to_text(copy_);
  column->addWidget(copy_, 0, Qt::AlignLeft);
  // Push buttons in a QDialog are auto-default, so Enter would click one of them instead of
  // working on the cell.
  for (QPushButton* b : d.findChildren<QPushButton*>()) b->setAutoDefault(false);

  QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
    if (tab < attribute::kAttributesTab || tab > attribute::kItemTab) return;
    // The widths are stored under form_.tab, so they have to be read before the tab changes;
    // otherwise the old tab's widths would land in the new tab's entry.
    ReadColumnWidths();
    form_.tab = tab;
    SetColumns();
    Refresh(true, true);
  });
  // activated comes from the user's choice and not from setCurrentIndex, so FillLedgers doesn't
  // lead back here.
  QObject::connect(ledger_, &QComboBox::activated, this, [this](int index) {
    if (ledgers_ != nullptr && index >= 0 && index < ledgers_->count()) ledgers_->set_current(index);
    Refresh(false, false);
  });
  QObject::connect(only_owned_, &QCheckBox::clicked, this, [this] { Refresh(true, false); });
  QObject::connect(item_, &QSpinBox::valueChanged, this, [this](int value) {
    // Refresh sets this box's range and value, which also emits valueChanged; without the flag
    // that would write to the view's selection and start a nested Refresh.
    if (updating_) return;
    XView& view = *this->context().xview;
    if (view.selection[0] < 1) return;
    view.selection[1] = value;
    // The third index belongs to the previous item, so it goes back to 0 with the new one.
    view.selection[2] = 0;
    Refresh(true, false);
  });
  QObject::connect(sort_, &QPushButton::clicked, this, [this] {
    form_.SortUserAttributes();
    Refresh(false, false);
  });
  // Copies what the editor shows now, committed or not. The editor gives LF for its line breaks,
  // so "a", "b" on two lines are copied as "a|b".
  QObject::connect(copy_, &QPushButton::clicked, this, [this] {
    clipboard_put_text(attribute::breaks_to_bars(to_sjis(editor_->toPlainText())).c_str(), 0);
  });
  // Keys arrive at the list and the editor themselves, but mouse presses at their viewports, hence
  // a filter on both.
  d.installEventFilter(this);
  list_->installEventFilter(this);
  list_->viewport()->installEventFilter(this);
  editor_->installEventFilter(this);
  editor_->viewport()->installEventFilter(this);
  bar_->installEventFilter(this);
  // ApplyEditFont also sizes the editor from the bar and the copy button, so it must follow their
  // creation. The height is still 0 here and is clamped to 10 until ReadKeys brings the stored
  // one.
  ApplyEditFont();
  SetColumns();
  FillLedgers();
}

// The filters come off first so that no event reaches eventFilter while the members go away.
// Widths dragged by the user are held by the table until ReadColumnWidths copies them, so that
// step precedes Save.
CProp::~CProp() {
  for (QObject* o : {static_cast<QObject*>(&dialog()), static_cast<QObject*>(list_), static_cast<QObject*>(list_->viewport()),
                     static_cast<QObject*>(editor_), static_cast<QObject*>(editor_->viewport()), static_cast<QObject*>(bar_)})
    o->removeEventFilter(this);
  ReadColumnWidths();
  widths_.Save();
}

void CProp::ReadKeys(Cinirw& ini, const char* section) {
  // The value read may lie outside the range; ApplyEditFont clamps it, so 50 becomes 32.
  ini.GetInt(kFontKey, &font_height_, section, 24);
  ApplyEditFont();
}

void CProp::WriteKeys(Cinirw& ini, const char* section) const { ini.SetDouble(kFontKey, font_height_, section); }

// Brings the font height into 10..32, writes the clamped number back to the field, and sets the
// pane height again because the editor's least height depends on the font's line spacing.
void CProp::ApplyEditFont() {
  font_height_ = std::clamp(font_height_, kMinFont, kMaxFont);
  QFont font = editor_->font();
  font.setPixelSize(font_height_);
  editor_->setFont(font);
  font_field_->setText(QString::number(font_height_));
  SetEditorHeight(widths_.editor_height);
}

void CProp::FillLedgers() {
  const QSignalBlocker block(ledger_);
  ledger_->clear();
  if (ledgers_ == nullptr) return;
  for (int i = 0; i < ledgers_->count(); ++i) ledger_->addItem(from_sjis(ledgers_->at(i).name));
  ledger_->setCurrentIndex(ledgers_->current());
}

// Stores the table's widths under form_.tab, so it must run while the table still has that tab's
// columns.
void CProp::ReadColumnWidths() {
  for (int c = 0; c < list_->columnCount(); ++c)
    widths_.width[static_cast<std::size_t>(form_.tab)][static_cast<std::size_t>(c)] = list_->columnWidth(c);
}

// Sets up the columns of form_.tab, with the unit column on the attributes tab alone. The widths
// come from widths_, so a width the user has dragged is lost unless ReadColumnWidths ran before.
void CProp::SetColumns() {
  const bool units = form_.tab == attribute::kAttributesTab;
  list_->setColumnCount(units ? 3 : 2);
  QStringList headers = {QStringLiteral("項目"), QStringLiteral("内容")};
  if (units) headers << QStringLiteral("単位");
  list_->setHorizontalHeaderLabels(headers);
  for (int c = 0; c < list_->columnCount(); ++c)
    list_->setColumnWidth(c, widths_.width[static_cast<std::size_t>(form_.tab)][static_cast<std::size_t>(c)]);
}

// Has the form make its rows again and copies them into the table, then frames the cursor's cell
// and loads its text. reset_cursor goes on to the form, focus to ShowCellText. Text not yet
// committed in the editor is replaced when there are rows.
void CProp::Refresh(bool reset_cursor, bool focus) {
  dialog().setWindowTitle(QStringLiteral("属性　【右クリックでヘルプがでます】"));
  form_.only_owned = only_owned_->isChecked();
  form_.Refresh(reset_cursor);
  const XView& view = *context().xview;
  XTrunk* trunk = form_.Trunk();
  const bool items = form_.tab == attribute::kItemTab && trunk != nullptr;
  item_->setVisible(items);
  if (items) {
    updating_ = true;
    // Item numbers start at 1: an item_count of 5 gives 1..4, while 0 or 1 gives 1..1, so the
    // range is never upside down.
    item_->setRange(1, std::max(trunk->item_count() - 1, 1));
    // The box clamps what it is given: a selection of 0 shows as 1, and updating_ keeps that 1
    // from going back into the view.
    item_->setValue(view.selection[1]);
    updating_ = false;
  }
  list_->clearContents();
  list_->setRowCount(static_cast<int>(form_.rows.size()));
  for (int r = 0; r < list_->rowCount(); ++r) {
    const attribute::AttributeRow& row = form_.rows[static_cast<std::size_t>(r)];
    const std::string* texts[3] = {&row.name, &row.value, &row.unit};
    for (int c = 0; c < list_->columnCount(); ++c)
      list_->setItem(r, c, new QTableWidgetItem(from_sjis(*texts[c])));
  }
  // Without rows there is no cell to frame or load, and the editor keeps its text.
  if (form_.rows.empty()) {
    frame_->hide();
    return;
  }
  DrawFrame(Qt::black);
  ShowCellText(focus);
}

// Loads the cursor's cell into the editor. Clearing typed lets the arrows move between cells
// again, and selecting everything lets the next character replace the old text.
void CProp::ShowCellText(bool focus) {
  editor_->setPlainText(from_sjis(attribute::bars_to_breaks(form_.CellText())));
  form_.typed = false;
  if (focus) {
    dialog().activateWindow();
    editor_->setFocus();
  }
  editor_->selectAll();
}

void CProp::DrawFrame(const QColor& colour) {
  const int row = form_.cursor.row, column = form_.cursor.column;
  // The cursor may point outside the table, for instance at the unit column after a change to a
  // two-column tab, so it is checked before the positions are asked for.
  if (row < 0 || row >= list_->rowCount() || column < 0 || column >= list_->columnCount()) {
    frame_->hide();
    return;
  }
  const int left = list_->columnViewportPosition(column);
  const int right = column == 0 && list_->columnCount() > 1 ? list_->columnViewportPosition(1)
                                                            : left + list_->columnWidth(column);
  const int top = list_->rowViewportPosition(row);
  // One pixel larger on each side, so the lines fall just outside the cell: a cell at x 100 and 80
  // wide gets a frame from 99 with width 82.
  frame_->setGeometry(left - 1, top - 1, right - left + 2, list_->rowHeight(row) + 2);
  // The cast holds because the constructor makes frame_ a CellFrame and nothing replaces it.
  static_cast<CellFrame*>(frame_)->colour = colour;
  frame_->show();
  frame_->update();
}

// The cell edges in viewport coordinates, the same ones mouse events use, so scrolling is already
// included. A row 24 high at 48 becomes {48, 72}. On two-column tabs the third column is not
// filled in.
attribute::ListGeometry CProp::Geometry() const {
  attribute::ListGeometry g;
  for (int c = 0; c < 3; ++c) {
    if (c >= list_->columnCount()) break;
    g.left[static_cast<std::size_t>(c)] = list_->columnViewportPosition(c);
    g.width[static_cast<std::size_t>(c)] = list_->columnWidth(c);
  }
  for (int r = 0; r < list_->rowCount(); ++r) {
    const int top = list_->rowViewportPosition(r);
    g.rows.push_back({top, top + list_->rowHeight(r)});
  }
  return g;
}

std::string CProp::HelpPageAt(int x, int y) const {
  const attribute::Cell cell = attribute::cell_at(x, y, form_.tab, Geometry());
  // A point on no row may give a negative row; it is raised to 0 for the page lookup.
  return attribute::help_page(form_.tab, std::max(cell.row, 0), cell.column);
}

// Hands the editor's text to the form and, if the form takes it, rebuilds the list, marks the cell
// in red and tells the callback.
void CProp::Commit() {
  form_.editor = to_sjis(editor_->toPlainText());
  // A refused edit leaves the list, the editor's text and typed as they are.
  if (!form_.CommitEdit()) return;
  // Taken before Refresh, so the callback gets the trunk that was selected when the edit was
  // committed.
  const int trunk = context().xview->selection[0];
  const attribute::Cell cursor = form_.cursor;
  Refresh(false, true);
  // Refresh runs the form's own update, so the cursor is put back and the frame drawn again at
  // that cell.
  form_.cursor = cursor;
  DrawFrame(Qt::red);
  editor_->setFocus();
  editor_->selectAll();
  // Last, when the window is up to date again; the test is needed because calling an empty
  // std::function throws.
  if (committed_) committed_(trunk);
}

int CProp::PointerY(const QMouseEvent& e) const {
  // In the window's coordinates: the bar itself moves while it is dragged.
  return bar_->mapTo(&dialog(), e.position().toPoint()).y();
}

void CProp::SetEditorHeight(int height) {
  widths_.editor_height = std::max(height, attribute::kMinEditorHeight);
  // The pane holds the bar, the editor and the copy button; the editor
  // keeps a line at the least.
  const int editor = widths_.editor_height - bar_->height() - copy_->sizeHint().height();
  // For a pane of 100, a bar of 5 and a button of 24 the editor gets 71. If that is less than one
  // line, the editor takes the line's height while widths_ keeps the pane height.
  editor_->setFixedHeight(std::max(editor, editor_->fontMetrics().lineSpacing() + 2 * editor_->frameWidth()));
}

// Takes keys pressed in the list, and arrows pressed in the editor before anything was typed. The
// key moves the cursor, the new cell is loaded and the editor gets the focus. Returning true keeps
// QTableWidget from using the key itself.
bool CProp::ListKey(const QKeyEvent& e) {
  const int key = e.key();
  frame_->hide();
  // A cursor move can change the number of rows; a different count means the table has to be
  // filled again.
  const std::size_t before = form_.rows.size();
  switch (key) {
    case Qt::Key_Left: form_.MoveCursor(attribute::CellKey::Left); break;
    case Qt::Key_Right: form_.MoveCursor(attribute::CellKey::Right); break;
    case Qt::Key_Up: form_.MoveCursor(attribute::CellKey::Up); break;
    case Qt::Key_Down: form_.MoveCursor(attribute::CellKey::Down); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: form_.MoveCursor(attribute::CellKey::Enter); break;
    default: break;
  }
  if (form_.rows.size() != before) {
    const attribute::Cell cursor = form_.cursor;
    Refresh(false, true);
    // Put back before ShowCellText, which loads the text of the cursor's cell.
    form_.cursor = cursor;
  }
  ShowCellText(true);
  DrawFrame(Qt::black);
  // The character typed over the cell starts its new text in the editor,
  // where the whole old text is selected.
  if (makes_character(e)) {
    QKeyEvent typed(e.type(), key, e.modifiers(), e.nativeScanCode(), e.nativeVirtualKey(), e.nativeModifiers(),
                    e.text(), e.isAutoRepeat(), e.count());
    // The event goes through eventFilter to EditorKey, which sets typed and lets the editor insert
    // it: "5" over a cell holding "120" leaves "5".
    QCoreApplication::sendEvent(editor_, &typed);
  }
  return true;
}

// typed decides what keys mean. While it is false, arrows move between cells and Enter reloads the
// cell; once it is true, arrows move the caret and Enter commits. True means the key is used up.
bool CProp::EditorKey(QKeyEvent& e) {
  const int key = e.key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (enter && (e.modifiers() & Qt::ControlModifier)) {
    form_.typed = true;
    editor_->insertPlainText(QStringLiteral("\n"));
    return true;
  }
  if (enter) {
    if (form_.typed)
      Commit();
    else
      ShowCellText(true);
    return true;
  }
  const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
  if (arrow && !form_.typed) return ListKey(e);
  // Any other key starts the edit, even one that inserts nothing, such as Home.
  if (!arrow) form_.typed = true;
  return false;
}

platform::LResult CProp::OnMessage(platform::Message m, platform::WParam w, platform::LParam l) {
  if (m != JCOM_REFRESH_ATTR) return ToolWindow::OnMessage(m, w, l);
  ApplyEditFont();
  // Saves the widths on screen, which SetColumns would otherwise overwrite with the older stored
  // ones.
  ReadColumnWidths();
  SetColumns();
  FillLedgers();
  Refresh(false, true);
  return 1;
}

bool CProp::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == &dialog()) {
    if (type == QEvent::Resize) {
      // The frame is placed by hand and doesn't follow the layout, so it is set again, in the
      // colour it has.
      DrawFrame(static_cast<CellFrame*>(frame_)->colour);
    } else if (type == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Other keys stay with the dialog, so Escape keeps its usual effect.
      if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
      if (font_field_->hasFocus()) {
        // atoi gives 0 for text that is no number, which ApplyEditFont raises to 10.
        font_height_ = std::atoi(font_field_->text().toStdString().c_str());
        ApplyEditFont();
      }
      return true;  // Enter never closes the window
    }
    return false;
  }
  if (watched == list_ && type == QEvent::KeyPress) return ListKey(*static_cast<QKeyEvent*>(event));
  if (watched == list_->viewport()) {
    // The press does all the work. Qt sends the second press of a double click as
    // MouseButtonDblClick, so that one moves nothing.
    if (type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) return true;
    if (type != QEvent::MouseButtonPress) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (mouse->button() == Qt::RightButton) {
      const std::string page = HelpPageAt(at.x(), at.y());
      // The pointer is good until page goes out of scope at the end of this block, so the receiver
      // must not keep it.
      platform::send_message(context().xview->main_window, JCOM_OPEN_LINK,
                             reinterpret_cast<platform::WParam>(page.c_str()), 0);
      return true;
    }
    frame_->hide();
    const std::size_t before = form_.rows.size();
    const bool chosen = form_.Click(at.x(), at.y(), Geometry());
    // As in ListKey, a new row count means that the click changed the rows and the table must be
    // filled again.
    if (form_.rows.size() != before) {
      const attribute::Cell cursor = form_.cursor;
      Refresh(false, true);
      form_.cursor = cursor;
      ShowCellText(true);
    } else if (chosen) {
      // The focus stays where it is, unlike after a click that changed the rows.
      ShowCellText(false);
    }
    DrawFrame(Qt::black);
    return true;
  }
  if (watched == editor_ && type == QEvent::KeyPress) return EditorKey(*static_cast<QKeyEvent*>(event));
  // A click into the text starts an edit, so the arrows then move the caret. The event still goes
  // on to the editor, which places the caret.
  if (watched == editor_->viewport() && type == QEvent::MouseButtonPress) form_.typed = true;
  const bool mouse_event = type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
  if (watched == bar_ && mouse_event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
      dragging_ = true;
      press_y_ = PointerY(*mouse);
      // The drag is measured from the height at the press, so rounding or the lower limit can't
      // add up over many moves.
      press_height_ = widths_.editor_height;
      return true;
    }
    if (type == QEvent::MouseMove && dragging_) {
      // The pane lies below the bar, so dragging up makes it taller: a press at 400 with height
      // 120 and the pointer now at 370 gives 150.
      SetEditorHeight(press_height_ + press_y_ - PointerY(*mouse));
      return true;
    }
    if (type == QEvent::MouseButtonRelease && dragging_) {
      SetEditorHeight(press_height_ + press_y_ - PointerY(*mouse));
      dragging_ = false;
      bar_->update();
      return true;
    }
  }
  return false;
}
