// The EX commander's widgets.
#include "panels/excom/excom_window.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ini/inirw.h"
#include "common/text/decimal_parse.h"
#include "common/text/number_text.h"
#include "panels/list_choice.h"
#include "platform/text_codec.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "shell/paste_guarded.h"
#include "shell/slots/text_sized.h"
#include "shell/widget_text.h"

namespace {


// The command text shows CR LF lines; the edit keeps LF.
QString shown_lines(const std::string& text) {
  // The form ends its lines in CR LF; with CR removed, "a\r\nb\r\n" shows as two lines without
  // stray characters.
  QString shown = from_sjis(text);
  shown.remove(QLatin1Char('\r'));
  return shown;
}

}  // namespace

// Builds the widgets, connects them and then shows the form's starting values. Connect finds the
// buttons by their ids, so it has to come after every add_button call.
CExcmdGLG::CExcmdGLG(const ToolWindowContext& context) : ToolWindow(context), form_(*context.xview) {
  QDialog& d = dialog();
  d.setObjectName(QString::number(kTemplate));
  d.setWindowTitle(QStringLiteral("ＥＸコマンダー"));
  d.setSizeGripEnabled(true);
  // Two rows of buttons (the font-height field at the right of the first),
  // the list beside the command text, the set's fields along the bottom.
  auto* outer = new QVBoxLayout(&d);
  auto* first = new QHBoxLayout;
  auto* second = new QHBoxLayout;
  const auto add_button = [&d](QHBoxLayout* row, const char* text, int id) {
    auto* b = with_id(new QPushButton(QString::fromUtf8(text), &d), id);
    fit_to_text(b);
    // Enter is handled by eventFilter; an auto-default button would be clicked by it instead.
    b->setAutoDefault(false);
    row->addWidget(b);
  };
  direct_ = with_id(new QCheckBox(QStringLiteral("即実行"), &d), 1184);
  first->addWidget(direct_);
  add_button(first, "実行", 1187);
  add_button(first, "視点記録", 1188);
  eye_time_ = with_id(new QLineEdit(&d), 1189);
  first->addWidget(eye_time_);
  first->addStretch();
  font_height_ = with_id(new QLineEdit(&d), 1221);
  first->addWidget(font_height_);
  const std::pair<const char*, int> more[] = {{"ｶﾒﾗ作成", 1195}, {"削除", 1185}, {"ｺﾋﾟｰ", 1198}, {"貼付", 1199}};
  for (const auto& [text, id] : more) add_button(second, text, id);
  second->addStretch();
  outer->addLayout(first);
  outer->addLayout(second);

  auto* middle = new QHBoxLayout;
  list_ = with_id(new QListWidget(&d), 1183);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  command_text_ = with_id(new PasteGuarded<QPlainTextEdit>(&d), 1218);
  fit_to_characters(list_, 8, 3);
  fit_to_characters(command_text_, 8, 3);
  middle->addWidget(list_, 1);
  middle->addWidget(command_text_, 1);
  outer->addLayout(middle, 1);

  auto* bottom = new QHBoxLayout;
  start_delay_label_ = with_id(new QLabel(QStringLiteral("前遅延"), &d), 1197);
  start_delay_ = with_id(new QLineEdit(&d), 1201);
  duration_label_ = with_id(new QLabel(QStringLiteral("後遅延"), &d), 1200);
  duration_ = with_id(new QLineEdit(&d), 1196);
  name_label_ = with_id(new QLabel(QStringLiteral("名称"), &d), 1202);
  name_ = with_id(new QLineEdit(&d), 1186);
  for (QWidget* w : std::initializer_list<QWidget*>{start_delay_label_, start_delay_, duration_label_, duration_,
                                                     name_label_})
    bottom->addWidget(w);
  bottom->addWidget(name_, 1);
  outer->addLayout(bottom);
  SizeNumberFields();

  Connect();
  d.installEventFilter(this);
  // The command text takes Enter as the dialog's; Ctrl or Shift with it
  // breaks the line.
  command_text_->installEventFilter(this);
  ApplyFont(form_.font_height);
  Push();
}

// The filters come off before the members go, so no late key event reaches eventFilter.
CExcmdGLG::~CExcmdGLG() {
  command_text_->removeEventFilter(this);
  dialog().removeEventFilter(this);
}

void CExcmdGLG::Connect() {
  QDialog& d = dialog();
  const auto on_click = [this, &d](int id, auto action) {
    // The button is looked up by its id as object name, so an id here must match one given to
    // add_button.
    QObject::connect(d.findChild<QPushButton*>(QString::number(id)), &QPushButton::clicked, this, action);
  };
  on_click(1187, [this] {
    // The selected rows live in the list widget until Pull copies them into the controls.
    Pull();
    form_.RunSelected(handle());
  });
  on_click(1188, [this] {
    Pull();
    form_.RecordViewpoint();
    Push();
    // The new set has become current and its name is selected, so typing replaces it and Enter
    // stores it.
    name_->setFocus();
    name_->selectAll();
  });
  on_click(1195, [this] {
    XView& view = form_.view();
    view.CreateCameraObject();
    if (XTrunk* root = view.GetTrunk(0)) root->UpdateWorldTransforms(1);
    view.Redraw(0);
  });
  // Works on the view's current set alone, even if several rows are selected, so no Pull is needed
  // first.
  on_click(1185, [this] {
    form_.DeleteCurrent();
    Push();
  });
  on_click(1198, [this] {
    Pull();
    form_.Copy();
  });
  on_click(1199, [this] {
    form_.Paste();
    Push();
  });
  QObject::connect(direct_, &QCheckBox::clicked, this, [this] { Pull(); });
  new ListChoice(list_, [this] {
    const int row = list_->currentRow();
    // The current row is -1 when the list has none.
    if (row < 0) return;
    // Brings the selection and the run-at-once box up to date before SelectionChanged reads the
    // latter. The fields pulled along are then overwritten with those of the chosen set.
    Pull();
    form_.SelectionChanged(row);
    Push();
  });
}

// Copies the form's controls into the widgets. Whatever was typed since the last Pull is lost, so
// callers that want to keep it call Pull first.
void CExcmdGLG::Push() {
  const ExcomControls& c = form_.controls;
  {
    // Clearing and filling the list changes its selection and current row; unblocked, its signals
    // could pass for a choice by the user and run a set.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const std::string& line : c.list) list_->addItem(from_sjis(line));
    for (const int row : c.selected)
      if (QListWidgetItem* item = list_->item(row)) item->setSelected(true);
    // NoUpdate moves the current row without touching the selection restored just above, so
    // several selected rows stay selected.
    if (form_.current() >= 0) list_->setCurrentRow(form_.current(), QItemSelectionModel::NoUpdate);
  }
  name_->setText(from_sjis(c.name));
  start_delay_->setText(QString::fromStdString(c.start_delay));
  duration_->setText(QString::fromStdString(c.duration));
  command_text_->setPlainText(shown_lines(c.command_text));
  direct_->setChecked(c.direct_run != 0);
  eye_time_->setText(QString::fromStdString(c.eye_time));
  font_height_->setText(QString::fromStdString(c.font_height));
}

// The reverse of Push: copies the widgets into the form's controls, leaving the sets themselves
// unchanged. Rows are taken from top to bottom, so selected is in list order.
void CExcmdGLG::Pull() {
  ExcomControls& c = form_.controls;
  c.selected.clear();
  for (int row = 0; row < list_->count(); ++row)
    if (list_->item(row)->isSelected()) c.selected.push_back(row);
  c.name = to_sjis(name_->text());
  c.start_delay = start_delay_->text().toStdString();
  c.duration = duration_->text().toStdString();
  // The edit gives LF alone here, not CR LF; the form splits lines at either.
  c.command_text = to_sjis(command_text_->toPlainText());
  c.direct_run = direct_->isChecked() ? 1 : 0;
  c.eye_time = eye_time_->text().toStdString();
  c.font_height = font_height_->text().toStdString();
}

void CExcmdGLG::ReadKeys(Cinirw& ini, const char* section) {
  int direct = 1, height = 24;
  double eye_time = -1.0;
  ini.GetInt("m_excmd_direct_do_sw", &direct, section, 1);
  ini.GetDouble("m_eyetime", &eye_time, section, -1.0);
  ini.GetInt("m_edit_fontsize", &height, section, 24);
  form_.controls.direct_run = direct;
  form_.eye_time = eye_time;
  form_.controls.eye_time = num_text(eye_time, 1);
  // Clamps the stored height and puts the result into the controls, so the Push after it shows the
  // height in use.
  ApplyFont(height);
  Push();
}

void CExcmdGLG::WriteKeys(Cinirw& ini, const char* section) const {
  ini.SetDouble("m_excmd_direct_do_sw", direct_->isChecked() ? 1 : 0, section);
  // Taken from the field, because form_.eye_time isn't updated while the user types.
  ini.SetDouble("m_eyetime", text_to_double(eye_time_->text().toStdString()), section);
  // The height in use is saved, so a number typed but not confirmed with Enter is not.
  ini.SetDouble("m_edit_fontsize", form_.font_height, section);
}

void CExcmdGLG::RefreshList() {
  // Keeps the eye time and the run-at-once box as the user left them; the set's name and delays
  // are then loaded anew.
  Pull();
  form_.RefreshList();
  Push();
}

// The form clamps the height, then the widgets showing a set's data take it. The eye-time and
// font-height fields keep their own font.
int CExcmdGLG::ApplyFont(int height) {
  const int applied = form_.ApplyFont(height);
  QFont font = name_->font();
  font.setPixelSize(applied);
  for (QWidget* w : std::initializer_list<QWidget*>{name_, command_text_, list_, start_delay_, duration_})
    w->setFont(font);
  font_height_->setText(QString::number(applied));
  // The delay fields have a new font, so their fixed widths must be measured again.
  SizeNumberFields();
  return applied;
}

ExcomFocus CExcmdGLG::FocusedField() const {
  // The dialog remembers its focus child even while another window is active.
  const QWidget* focus = dialog().focusWidget();
  if (focus == font_height_) return ExcomFocus::kFontHeight;
  if (focus == name_) return ExcomFocus::kName;
  if (focus == start_delay_) return ExcomFocus::kStartDelay;
  if (focus == duration_) return ExcomFocus::kDuration;
  if (focus == command_text_) return ExcomFocus::kCommandText;
  return ExcomFocus::kOther;
}

// Enter for the whole window. The widgets are read first, so the form sees what was just typed,
// and Push then shows what the form made of it.
void CExcmdGLG::OnOK() {
  Pull();
  const ExcomFocus focus = FocusedField();
  if (focus == ExcomFocus::kFontHeight) {
    // Handled here and not by the form's Enter, since the widgets' fonts have to change too; text
    // that is no number counts as 0 and becomes 10.
    ApplyFont(std::atoi(form_.controls.font_height.c_str()));
    return;
  }
  form_.Enter(focus);
  Push();
}

void CExcmdGLG::SizeNumberFields() {
  // Wide enough for a few digits in each field's own font.
  for (QLineEdit* e : {eye_time_, font_height_, start_delay_, duration_})
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-00.0")) + 16);
}

platform::LResult CExcmdGLG::OnMessage(platform::Message m, platform::WParam w, platform::LParam l) {
  switch (m) {
    case JCOM_REFRESH_EXCOM:
      Pull();
      // A height typed but not yet confirmed is applied here as well.
      ApplyFont(std::atoi(form_.controls.font_height.c_str()));
      form_.RefreshList();
      Push();
      return 1;
    case JCOM_EXCOM_DUE:
      // Pull and Push around the title change put the same values back, so unfinished typing in
      // the fields survives.
      Pull();
      // l carries the set's index; one that is out of range gives the plain window title.
      dialog().setWindowTitle(from_sjis(form_.DueTitle(static_cast<int>(l))));
      Push();
      return 1;
    default:
      return ToolWindow::OnMessage(m, w, l);
  }
}

// Turns Enter into OnOK. QLineEdit passes Enter on to its parent, so for the fields it arrives at
// the dialog; the command text would use it for a line break and therefore has its own filter.
bool CExcmdGLG::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &dialog() && watched != command_text_) return false;
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  if (watched == command_text_ && (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) return false;
  OnOK();
  // Taking the key keeps the dialog from acting on it and the command text from breaking the line.
  return true;
}
