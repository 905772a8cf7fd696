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
#include <QVBoxLayout>
#include <algorithm>

#include "common/ini/inirw.h"
#include "panels/list_choice.h"
#include "panels/pose/pose_names.h"
#include "platform/text_codec.h"
#include "shell/program_paths.h"
#include "xview/core/xview.h"
#include "shell/widget_text.h"

namespace {


void place(QWidget* w, const pose::Box& b) { w->setGeometry(b.x, b.y, b.width, b.height); }
pose::Box box_of(const QWidget* w) { return {w->x(), w->y(), w->width(), w->height()}; }

void push_list(QListWidget* list, const pose::NameList& names) {
  list->clear();
  for (const std::string& n : names.names) list->addItem(from_sjis(pose::list_line(n)));
  for (int line : names.selected)
    if (QListWidgetItem* item = list->item(line)) item->setSelected(true);
  if (names.caret_in_list()) list->setCurrentRow(names.caret, QItemSelectionModel::NoUpdate);
}

void pull_list(const QListWidget* list, pose::NameList& names) {
  names.selected.clear();
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) names.selected.push_back(i);
  names.caret = list->currentRow();
}

constexpr char kImmediateKey[] = "m_pose_soku_jikkou";
constexpr char kFontSizeKey[] = "mv_edit_fontsize";

}  // namespace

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
  d.resize(300, 500);

  tabs_ = with_id(new QTabBar(&d), 1212);
  tabs_->addTab(QStringLiteral("ポーズ"));
  tabs_->addTab(QStringLiteral("配　置"));
  tabs_->setGeometry(0, 0, 160, 24);
  immediate_ = with_id(new QCheckBox(QStringLiteral("即実行"), &d), 1199);
  immediate_->setGeometry(165, 2, 70, 20);
  font_size_ = with_id(new QLineEdit(&d), 1220);
  font_size_->setGeometry(260, 2, 36, 20);

  upper_ = with_id(new QGroupBox(QStringLiteral("個別"), &d), 1246);
  lower_ = with_id(new QGroupBox(QStringLiteral("全体"), &d), 1245);
  upper_->setGeometry(0, 24, 300, 40);
  lower_->setGeometry(0, 262, 300, 40);
  upper_->lower(), lower_->lower();
  const struct {
    int id;
    const char* text;
    int x, y;
  } upper_buttons[] = {{1150, "実行", 5, 40}, {1148, "新規作成", 5, 68}, {1145, "書き換え", 5, 96}, {1149, "削除", 5, 124}};
  QPushButton* row_buttons[4];
  for (int i = 0; i < 4; ++i) {
    row_buttons[i] = with_id(new QPushButton(QString::fromUtf8(upper_buttons[i].text), &d), upper_buttons[i].id);
    row_buttons[i]->setGeometry(upper_buttons[i].x, upper_buttons[i].y, 66, 24);
  }
  auto* time_label = new QLabel(QStringLiteral("変化時間[秒]"), &d);
  time_label->setGeometry(5, 154, 66, 18);
  time_ = with_id(new QLineEdit(&d), 1152);
  time_->setGeometry(5, 172, 66, 20);
  auto* curve_label = new QLabel(QStringLiteral("0:減速1:等2:加"), &d);
  curve_label->setGeometry(5, 194, 66, 18);
  curve_ = with_id(new QLineEdit(&d), 1153);
  curve_->setGeometry(5, 212, 66, 20);
  rows_ = with_id(new QListWidget(&d), 1144);
  rows_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  rows_->setGeometry(76, 64, 219, 160);
  name_ = with_id(new QLineEdit(&d), 1151);
  name_->setGeometry(76, 232, 219, 24);

  play_stage_ = with_id(new QPushButton(QStringLiteral("実行"), &d), 1163);
  play_stage_->setGeometry(5, 280, 66, 20);
  refresh_ = with_id(new QPushButton(QStringLiteral("更新"), &d), 1155);
  refresh_->setGeometry(76, 280, 66, 20);
  const struct {
    int id;
    const char* text;
  } stage_buttons[] = {{1158, "新規作成"}, {1161, "書換のみ"}, {1157, "書換と追加"}, {1182, "削除"}, {1162, "名前の変更"}};
  for (int i = 0; i < 5; ++i) {
    stage_buttons_[i] = with_id(new QPushButton(QString::fromUtf8(stage_buttons[i].text), &d), stage_buttons[i].id);
    stage_buttons_[i]->setGeometry(5, 302 + 28 * i, 66, 24);
  }
  stages_ = with_id(new QListWidget(&d), 1156);
  stages_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  stages_->setGeometry(76, 302, 219, 193);

  built_.group = box_of(upper_);
  built_.name_edit = box_of(name_);
  built_.row_list = box_of(rows_);
  built_.play_stage = box_of(play_stage_);
  built_.refresh = box_of(refresh_);
  built_.stage_button = box_of(stage_buttons_[0]);
  built_.stage_list = box_of(stages_);
  built_.font_size = box_of(font_size_);

  QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
    if (pushing_) return;
    form_.SetKind(tab);
    Push();
  });
  new ListChoice(rows_, [this] {
    if (!pushing_) Run([this] { form_.ChooseRow(); });
  });
  new ListChoice(stages_, [this] {
    if (!pushing_) Run([this] { form_.ChooseStage(); });
  });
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
  form_.ApplyFontSize();
  ApplyFont();
  Push();
}

CDLGPOSE::~CDLGPOSE() { dialog().removeEventFilter(this); }

void CDLGPOSE::ReadKeys(Cinirw& ini, const char* section) {
  int immediate = 1;
  ini.GetInt(kImmediateKey, &immediate, section, 1);
  ini.GetInt(kFontSizeKey, &form_.font_size, section, 24);
  form_.controls.immediate_run = immediate != 0;
  form_.ApplyFontSize();
  ApplyFont();
  Push();
}

void CDLGPOSE::WriteKeys(Cinirw& ini, const char* section) const {
  ini.SetDouble(kImmediateKey, form_.controls.immediate_run ? 1 : 0, section);
  ini.SetDouble(kFontSizeKey, form_.font_size, section);
}

void CDLGPOSE::ApplyFont() {
  QFont font = name_->font();
  font.setPixelSize(form_.font_size);
  name_->setFont(font);
  rows_->setFont(font);
  stages_->setFont(font);
}

void CDLGPOSE::Push() {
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
  Pull();
  step();
  Push();
}

void CDLGPOSE::LayoutControls(int cx, int cy) {
  if (cx <= 0 || cy <= 0) return;
  const pose::PoseLayout l = pose::layout_pose(cx, cy, built_);
  place(upper_, l.upper_group);
  place(lower_, l.lower_group);
  place(name_, l.name_edit);
  place(rows_, l.row_list);
  place(play_stage_, l.play_stage);
  place(refresh_, l.refresh);
  for (int i = 0; i < 5; ++i) place(stage_buttons_[i], l.stage_buttons[i]);
  place(stages_, l.stage_list);
  place(font_size_, l.font_size);
  dialog().update();
}

void CDLGPOSE::OnOK() {
  Pull();
  if (form_.Enter(font_size_->hasFocus())) ApplyFont();
  Push();
}

void CDLGPOSE::ImportRows(const std::string& path) {
  Run([this, &path] { form_.ImportRows(path); });
}

platform::LResult CDLGPOSE::OnMessage(platform::Message m, platform::WParam w, platform::LParam l) {
  switch (m) {
    case JCOM_REFRESH_POSE:
      form_.ApplyFontSize();
      ApplyFont();
      form_.RefreshLists();
      Push();
      return 1;
    case JCOM_DROP_ITEM:
      if (w != 0) ImportRows(reinterpret_cast<const char*>(w));
      return 1;
    default:
      return ToolWindow::OnMessage(m, w, l);
  }
}

bool CDLGPOSE::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &dialog()) return false;
  switch (event->type()) {
    case QEvent::Resize: {
      const QSize size = static_cast<QResizeEvent*>(event)->size();
      LayoutControls(size.width(), size.height());
      return false;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
      OnOK();
      return true;
    }
    case QEvent::DragEnter: {
      auto* drag = static_cast<QDragEnterEvent*>(event);
      if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      const QList<QUrl> urls = static_cast<QDropEvent*>(event)->mimeData()->urls();
      if (!urls.isEmpty() && urls.first().isLocalFile())
        ImportRows(stored_path(urls.first().toLocalFile().toStdString()));
      return true;
    }
    default:
      return false;
  }
}
