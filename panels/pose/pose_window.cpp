// The stage and pose window's widgets.
#include "panels/pose/pose_window.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QUrl>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "common/ini/inirw.h"
#include "panels/list_choice.h"
#include "panels/pose/pose_names.h"
#include "platform/text_codec.h"
#include "shell/program_paths.h"
#include "shell/slots/text_sized.h"
#include "xview/core/xview.h"
#include "shell/widget_text.h"

namespace {



// Lines are added in the order of names, so line i always stands for names[i]. The caret is set
// last and with NoUpdate, since a plain setCurrentRow would replace a multiple selection with that
// one line.
void push_list(QListWidget* list, const pose::NameList& names) {
  list->clear();
  for (const std::string& n : names.names) list->addItem(from_sjis(pose::list_line(n)));
  for (int line : names.selected)
    if (QListWidgetItem* item = list->item(line)) item->setSelected(true);
  if (names.caret_in_list()) list->setCurrentRow(names.caret, QItemSelectionModel::NoUpdate);
}

// Only selection and caret are read back; the names stay the form's own, without the display
// blank. currentRow gives -1 when there is no current line, which caret_in_list refuses.
void pull_list(const QListWidget* list, pose::NameList& names) {
  names.selected.clear();
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) names.selected.push_back(i);
  names.caret = list->currentRow();
}

constexpr char kImmediateKey[] = "m_pose_soku_jikkou";
constexpr char kFontSizeKey[] = "mv_edit_fontsize";

}  // namespace

// Modal. OK with an empty edit returns an empty string, not none; the form's AskFreeName treats
// both as giving up.
std::optional<std::string> run_stage_name_dialog(QWidget* parent, const std::string& shown) {
  QDialog d(parent);
  d.setObjectName(QStringLiteral("167"));
  d.setWindowTitle(QStringLiteral("新規ステージ"));
  auto* box = new QVBoxLayout(&d);
  box->addWidget(new QLabel(QStringLiteral("ステージ名"), &d));
  auto* edit = with_id(new QLineEdit(from_sjis(shown), &d), 1159);
  edit->selectAll();
  box->addWidget(edit);
  auto* buttons = new QDialogButtonBox(&d);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  box->addWidget(buttons);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  return to_sjis(edit->text());
}

CDLGPOSE::CDLGPOSE(const ToolWindowContext& context)
    : ToolWindow(context),
      form_(*context.xview, [this](const std::string& shown) { return run_stage_name_dialog(&dialog(), shown); }) {
  QDialog& d = dialog();
  d.setObjectName(QString::number(kTemplate));
  d.setWindowTitle(QStringLiteral("ポーズ＆ステージ"));
  d.setAcceptDrops(true);

  // The tabs' row, then the two parts in equal halves: buttons and number
  // edits on the left, the lists (and the name edit) taking the rest.
  auto* column = new QVBoxLayout(&d);
  auto* top = new QHBoxLayout;
  tabs_ = with_id(new QTabBar(&d), 1212);
  tabs_->setUsesScrollButtons(false);
  tabs_->setExpanding(false);
  tabs_->addTab(QStringLiteral("ポーズ"));
  tabs_->addTab(QStringLiteral("配　置"));
  immediate_ = with_id(new QCheckBox(QStringLiteral("即実行"), &d), 1199);
  font_size_ = with_id(new QLineEdit(&d), 1220);
  font_size_->setFixedWidth(font_size_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
  top->addWidget(tabs_);
  top->addWidget(immediate_);
  top->addStretch();
  top->addWidget(font_size_);
  column->addLayout(top);

  const auto make_button = [](QWidget* parent, const char* text, int id) {
    auto* b = with_id(new QPushButton(QString::fromUtf8(text), parent), id);
    fit_to_text(b);
    // An auto-default button takes Enter as its own click, which would run a command in place of
    // OnOK.
    b->setAutoDefault(false);
    return b;
  };
  auto* upper = with_id(new QGroupBox(QStringLiteral("個別"), &d), 1246);
  upper_ = upper;
  auto* upper_grid = new QGridLayout(upper);
  const struct {
    int id;
    const char* text;
  } upper_buttons[] = {{1150, "実行"}, {1148, "新規作成"}, {1145, "書き換え"}, {1149, "削除"}};
  QPushButton* row_buttons[4];
  auto* upper_left = new QVBoxLayout;
  for (int i = 0; i < 4; ++i) {
    row_buttons[i] = make_button(upper, upper_buttons[i].text, upper_buttons[i].id);
    upper_left->addWidget(row_buttons[i]);
  }
  auto* curve_label = new QLabel(QStringLiteral("0:減速1:等2:加"), upper);
  upper_left->addWidget(new QLabel(QStringLiteral("変化時間[秒]"), upper));
  time_ = with_id(new QLineEdit(upper), 1152);
  upper_left->addWidget(time_);
  upper_left->addWidget(curve_label);
  curve_ = with_id(new QLineEdit(upper), 1153);
  upper_left->addWidget(curve_);
  // The number edits as wide as their labels, not as an edit would ask.
  for (QLineEdit* e : {time_, curve_}) e->setFixedWidth(curve_label->sizeHint().width());
  upper_left->addStretch();
  rows_ = with_id(new QListWidget(upper), 1144);
  rows_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fit_to_characters(rows_, 8, 2);
  name_ = with_id(new QLineEdit(upper), 1151);
  upper_grid->addLayout(upper_left, 0, 0, 2, 1);
  upper_grid->addWidget(rows_, 0, 1);
  upper_grid->addWidget(name_, 1, 1);
  upper_grid->setColumnStretch(1, 1);
  upper_grid->setRowStretch(0, 1);
  column->addWidget(upper, 1);

  auto* lower = with_id(new QGroupBox(QStringLiteral("全体"), &d), 1245);
  lower_ = lower;
  auto* lower_grid = new QGridLayout(lower);
  play_stage_ = make_button(lower, "実行", 1163);
  refresh_ = make_button(lower, "更新", 1155);
  lower_grid->addWidget(play_stage_, 0, 0);
  lower_grid->addWidget(refresh_, 0, 1, Qt::AlignLeft);
  const struct {
    int id;
    const char* text;
  } stage_buttons[] = {{1158, "新規作成"}, {1161, "書換のみ"}, {1157, "書換と追加"}, {1182, "削除"}, {1162, "名前の変更"}};
  auto* lower_left = new QVBoxLayout;
  for (int i = 0; i < 5; ++i) {
    stage_buttons_[i] = make_button(lower, stage_buttons[i].text, stage_buttons[i].id);
    lower_left->addWidget(stage_buttons_[i]);
  }
  lower_left->addStretch();
  stages_ = with_id(new QListWidget(lower), 1156);
  stages_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fit_to_characters(stages_, 8, 2);
  lower_grid->addLayout(lower_left, 1, 0);
  lower_grid->addWidget(stages_, 1, 1);
  lower_grid->setColumnStretch(1, 1);
  lower_grid->setRowStretch(1, 1);
  column->addWidget(lower, 1);

  QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
    // Push sets the current tab itself; without this test that would come back here and start
    // another Push inside the first.
    if (pushing_) return;
    form_.SetKind(tab);
    Push();
  });
  // No pointer is kept: ListChoice is a child of the list and is deleted with it. The refill in
  // Push changes the selection again, and pushing_ keeps that from counting as a choice by the
  // user.
  new ListChoice(rows_, [this] {
    if (!pushing_) Run([this] { form_.ChooseRow(); });
  });
  new ListChoice(stages_, [this] {
    if (!pushing_) Run([this] { form_.ChooseStage(); });
  });
  // Binds a button to a PoseForm command without arguments, wrapped in Run so that it sees the
  // current widgets and its result is shown. RewriteStage takes an argument and is therefore
  // connected by hand below.
  const auto on = [this](QPushButton* button, auto step) {
    QObject::connect(button, &QPushButton::clicked, this, [this, step] { Run([this, step] { (form_.*step)(); }); });
  };
  on(row_buttons[0], &pose::PoseForm::PlayRows);
  on(row_buttons[1], &pose::PoseForm::NewRow);
  on(row_buttons[2], &pose::PoseForm::RewriteRows);
  on(row_buttons[3], &pose::PoseForm::DeleteRows);
  on(play_stage_, &pose::PoseForm::PlayStages);
  on(refresh_, &pose::PoseForm::RefreshLists);
  on(stage_buttons_[0], &pose::PoseForm::NewStage);
  QObject::connect(stage_buttons_[1], &QPushButton::clicked, this, [this] { Run([this] { form_.RewriteStage(false); }); });
  QObject::connect(stage_buttons_[2], &QPushButton::clicked, this, [this] { Run([this] { form_.RewriteStage(true); }); });
  on(stage_buttons_[3], &pose::PoseForm::DeleteStages);
  on(stage_buttons_[4], &pose::PoseForm::RenameStage);
  d.installEventFilter(this);
  // ApplyFontSize puts the size text into controls, so it has to come before Push. The lists are
  // still empty here; they are filled when RefreshLists first runs, by the refresh button, a tab
  // change or JCOM_REFRESH_POSE, for instance.
  form_.ApplyFontSize();
  ApplyFont();
  Push();
}

// The dialog is reached through the base and can still get events after this body, when this
// object is already partly destroyed, so the filter comes off first.
CDLGPOSE::~CDLGPOSE() { dialog().removeEventFilter(this); }

void CDLGPOSE::ReadKeys(Cinirw& ini, const char* section) {
  int immediate = 1;
  ini.GetInt(kImmediateKey, &immediate, section, 1);
  ini.GetInt(kFontSizeKey, &form_.font_size, section, 24);
  form_.controls.immediate_run = immediate != 0;
  // A stored size outside 10 to 32 is brought into range before the font is made, so 50 in the
  // file becomes 32.
  form_.ApplyFontSize();
  ApplyFont();
  Push();
}

void CDLGPOSE::WriteKeys(Cinirw& ini, const char* section) const {
  ini.SetDouble(kImmediateKey, form_.controls.immediate_run ? 1 : 0, section);
  ini.SetDouble(kFontSizeKey, form_.font_size, section);
}

// The size is in pixels and must be above zero for Qt. Callers run ApplyFontSize first, which
// guarantees that; the edits for time, curve and size keep their own font.
void CDLGPOSE::ApplyFont() {
  QFont font = name_->font();
  font.setPixelSize(form_.font_size);
  name_->setFont(font);
  rows_->setFont(font);
  stages_->setFont(font);
}

void CDLGPOSE::Push() {
  // Filling the widgets sends the same signals as the user does. While the flag is set the tab and
  // list handlers return at once; otherwise they would Pull from half-filled widgets and overwrite
  // the form's state.
  pushing_ = true;
  const pose::PoseControls& c = form_.controls;
  tabs_->setCurrentIndex(form_.kind);
  push_list(rows_, c.rows);
  push_list(stages_, c.stages);
  name_->setText(from_sjis(c.name));
  time_->setText(QString::fromStdString(c.time));
  curve_->setText(QString::fromStdString(c.curve));
  font_size_->setText(QString::fromStdString(c.font_size));
  immediate_->setChecked(c.immediate_run);
  pushing_ = false;
}

// The counterpart of Push, except that the tab and the list names are not read: kind changes only
// through SetKind, and names only through the form.
void CDLGPOSE::Pull() {
  pose::PoseControls& c = form_.controls;
  pull_list(rows_, c.rows);
  pull_list(stages_, c.stages);
  c.name = to_sjis(name_->text());
  c.time = time_->text().toStdString();
  c.curve = curve_->text().toStdString();
  c.font_size = font_size_->text().toStdString();
  c.immediate_run = immediate_->isChecked();
}

template <typename Step>
void CDLGPOSE::Run(Step step) {
  // The order matters: the step works on controls, so typed text and selection must be there
  // first, and Push afterwards shows what it changed. A step that opens a dialog holds up Push
  // until the dialog closes.
  Pull();
  step();
  Push();
}

void CDLGPOSE::OnOK() {
  Pull();
  // The focus tells which edit Enter is meant for: in the size edit it sets the font, anywhere
  // else it renames and retimes the current row.
  if (form_.Enter(font_size_->hasFocus())) ApplyFont();
  Push();
}

void CDLGPOSE::ImportRows(const std::string& path) {
  Run([this, &path] { form_.ImportRows(path); });
}

platform::LResult CDLGPOSE::OnMessage(platform::Message m, platform::WParam w, platform::LParam l) {
  switch (m) {
    // No Pull here: the lists are rebuilt from the model and the edits refilled from the current
    // row, so text typed but not entered is replaced.
    case JCOM_REFRESH_POSE:
      form_.ApplyFontSize();
      ApplyFont();
      form_.RefreshLists();
      Push();
      return 1;
    case JCOM_DROP_ITEM:
      // w carries a pointer to the path text. A zero w is ignored, yet the message still counts as
      // handled.
      if (w != 0) ImportRows(reinterpret_cast<const char*>(w));
      return 1;
    default:
      return ToolWindow::OnMessage(m, w, l);
  }
}

bool CDLGPOSE::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &dialog()) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Other keys go on to the dialog, so Escape keeps its usual effect. For Enter, true ends the
      // event before QDialog can look for a default button to press.
      if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
      OnOK();
      return true;
    }
    case QEvent::DragEnter: {
      auto* drag = static_cast<QDragEnterEvent*>(event);
      // Qt sends the Drop event only if the drag was accepted on entering. Whether a URL is a
      // local file is not tested until the drop.
      if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      const QList<QUrl> urls = static_cast<QDropEvent*>(event)->mimeData()->urls();
      // Of several dropped files only the first is imported, and a first URL that is not a local
      // file drops nothing. The path goes through stored_path before the form gets it.
      if (!urls.isEmpty() && urls.first().isLocalFile())
        ImportRows(stored_path(urls.first().toLocalFile().toStdString()));
      return true;
    }
    default:
      return false;
  }
}
