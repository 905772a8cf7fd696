// The main frame: bars and menus from the command tables, the bus
// forwarding, the key S, the end of the run, drops and the caption.
#include "shell/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMoveEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <optional>
#include <string>

#include "common/files/file_query.h"
#include "platform/file_uri.h"
#include "platform/prompts.h"
#include "platform/qt/key_codes.h"
#include "platform/qt/key_state_tracking.h"
#include "platform/qt/window_host.h"
#include "platform/shown_path.h"
#include "platform/text_codec.h"
#include "shell/button_pictures.h"
#include "shell/command_tables.h"
#include "shell/commands/view_commands.h"
#include "shell/popups/menu_builder.h"
#include "shell/held_keys.h"
#include "shell/kobu_app.h"
#include "shell/main_view.h"
#include "shell/recording/recording_commands.h"
#include "shell/program_paths.h"
#include "shell/slots/frame_rect.h"
#include "shell/slots/slot_commands.h"
#include "shell/text_field_keys.h"
#include "xview/core/xview.h"
#include "shell/widget_text.h"

namespace {

constexpr platform::Message kBusFirst = 0x5500;
constexpr platform::Message kBusLast = 0x5FFF;
constexpr platform::WParam kKeyS = 83;
constexpr int kStandardBar = 128;
constexpr int kViewChangeBar = 198;
constexpr int kOperationBar = 162;
constexpr int kRecordBar = 192;
constexpr int kIdleStateMs = 300;
constexpr const char* kStaysOpenText =
    "そのため終了しませんでした。変更を捨てて終了するには、終了の問いに「いいえ」と答えてください。";

// Barred, a running walk ends and none begins. The 3D window stays shown,
// so the view behind the save question keeps its picture.
void allow_walks(MainView* view, bool allowed) {
  XView* v = view != nullptr ? view->xview() : nullptr;
  if (v == nullptr) return;
  if (!allowed && v->wandering != 0) v->WanderCamera(0);
  v->walks_barred = allowed ? 0 : 1;
}

// The files of one drop, for as long as it lasts: each is placed as if it
// had been dropped alone, never on a part another of them placed.
class OneDrop {
 public:
  explicit OneDrop(MainView* view) : xview_(view != nullptr ? view->xview() : nullptr) {
    if (xview_ != nullptr) xview_->BeginDrop();
  }
  ~OneDrop() {
    if (xview_ != nullptr) xview_->EndDrop();
  }
  OneDrop(const OneDrop&) = delete;
  OneDrop& operator=(const OneDrop&) = delete;

 private:
  XView* xview_;
};

}  // namespace

MainFrame::MainFrame(KobuApp& app) : app_(app) {}

MainFrame::~MainFrame() {
  delete view_;
  view_ = nullptr;
  platform::destroy_window(window_);
}

bool MainFrame::Create() {
  platform::WindowDesc desc;
  desc.proc = [this](platform::WindowHandle, platform::Message m, platform::WParam w, platform::LParam l) {
    return WindowProc(m, w, l);
  };
  window_ = platform::create_window(desc);
  if (window_ == platform::WindowHandle::none) return false;
  view_ = new MainView(app_, *this);
  setCentralWidget(view_);
  view_->LoadSettings();
  // Near its place when it first shows; ShowRestored places it exactly.
  view_->tool_windows().PlaceFrame();
  RegisterCommands();
  BuildMenus();
  BuildToolbars();
  BuildStatusBar();
  toolbars_[kStandardBar]->hide();
  toolbars_[kViewChangeBar]->setVisible(view_change_switch != 0);
  toolbars_[kOperationBar]->setVisible(operation_switch != 0);
  toolbars_[kRecordBar]->setVisible(record_switch != 0);
  statusBar()->setVisible(status_switch != 0);
  setAcceptDrops(true);
  new TextFieldKeys(this);
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
  idle->start(kIdleStateMs);
  return true;
}

void MainFrame::ShowRestored() {
  // The frame's rectangle takes in the borders the window manager puts
  // around it, so the frame is placed once they are known; the tool
  // windows then open above it.
  show_mapped(*this);
  view_->tool_windows().RestoreWindows();
  // The restored place is no move for the tool windows to follow.
  last_x = geometry().x();
  last_y = geometry().y();
}

void MainFrame::RegisterCommands() {
  MainView* v = view_;
  auto unless_logged_in = [v] { return CommandState{!v->IsLoggedIn(), false}; };
  commands_.Add(cmd::kFileNew, [v] { v->OnFileNew(); });
  commands_.Add(
      cmd::kFileSave, [v] { v->OnFileSave(); }, unless_logged_in);
  commands_.Add(
      cmd::kFileSaveAs, [v] { v->SaveAs(); }, unless_logged_in);
  commands_.Add(
      cmd::kSaveGathered, [v] { v->OnSaveGathered(); }, unless_logged_in);
  auto while_logged_in = [v] { return CommandState{v->IsLoggedIn(), false}; };
  commands_.Add(
      cmd::kSavePersonalData, [v] { v->SavePersonalData(); }, while_logged_in);
  commands_.Add(
      cmd::kOpenPersonalDataAdd, [v] { v->OnOpenPersonalDataAdd(); }, while_logged_in);
  register_slot_commands(commands_, v->tool_windows());
  register_view_commands(commands_, *v);
  register_recording_commands(commands_, *v);
  commands_.Add(cmd::kFileOpen, [this] { app_.OnFileOpen(); });
  commands_.Add(cmd::kAppAbout, [this] { app_.OnAppAbout(); });
  commands_.Add(cmd::kPrintSetup, [this] { app_.OnFilePrintSetup(); });
  commands_.Add(cmd::kAppExit, [this] { close(); });
  commands_.Add(
      cmd::kViewToolBar, [this] { toolbars_[kStandardBar]->setVisible(toolbars_[kStandardBar]->isHidden()); },
      [this] {
        return CommandState{true, !toolbars_[kStandardBar]->isHidden()};
      });
  commands_.Add(
      cmd::kViewStatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); },
      [this] {
        return CommandState{true, status_bar_shown()};
      });
  const struct {
    int id, resource;
    int* flag;
  } bars[] = {{cmd::kViewChangeBar, kViewChangeBar, &view_change_switch},
              {cmd::kOperationBar, kOperationBar, &operation_switch},
              {cmd::kRecordBar, kRecordBar, &record_switch}};
  for (const auto& bar : bars) {
    commands_.Add(
        bar.id, [this, resource = bar.resource, flag = bar.flag] { ToggleBar(resource, flag); },
        [flag = bar.flag] {
          return CommandState{true, *flag != 0};
        });
  }
}

void MainFrame::ToggleBar(int resource, int* flag) {
  *flag = *flag != 0 ? 0 : 1;
  toolbars_[resource]->setVisible(*flag != 0);
}

QAction* MainFrame::action(int id) const {
  const auto found = actions_.find(id);
  return found == actions_.end() ? nullptr : found->second;
}

QToolBar* MainFrame::toolbar(int resource) const {
  const auto found = toolbars_.find(resource);
  return found == toolbars_.end() ? nullptr : found->second;
}

QLabel* MainFrame::status_pane(int index) const { return index >= 0 && index < 5 ? panes_[index] : nullptr; }

bool MainFrame::status_bar_shown() const { return !statusBar()->isHidden(); }

QAction* MainFrame::CommandAction(int id) {
  if (QAction* existing = action(id)) return existing;
  auto* a = new QAction(this);
  describe_action(a, id);
  connect(a, &QAction::triggered, this, [this, id] { commands_.Run(id); });
  actions_[id] = a;
  return a;
}

void MainFrame::BuildMenus() {
  for (const MenuTable& table : main_menu_table()) {
    QMenu* menu = menuBar()->addMenu(qt_text(table.title));
    add_menu_entries(menu, table.entries, [this, menu](int id) -> QAction* {
      if (id != cmd::kRecentFirst) return CommandAction(id);
      QAction* marker = menu->addSeparator();
      marker->setVisible(false);
      actions_[cmd::kRecentFirst] = marker;
      connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillRecentMenu(menu); });
      return nullptr;
    });
    menus_.push_back(menu);
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
  }
  // The keys are actions of their own that are never disabled: Qt hands the
  // key of a disabled shortcut on to the focused widget, where the 3D view
  // would take Ctrl+Z as Z. Taken here, a greyed command's key does nothing.
  std::map<int, QList<QKeySequence>> keys;
  for (const AcceleratorEntry& key : accelerator_table()) keys[key.id].append(QKeySequence(qt_text(key.keys)));
  for (const auto& [id, sequences] : keys) {
    auto* a = new QAction(this);
    a->setShortcuts(sequences);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [this, id = id] { commands_.Run(id); });
    addAction(a);
  }
}

void MainFrame::FillRecentMenu(QMenu* menu) {
  QAction* marker = action(cmd::kRecentFirst);
  for (QAction* old : menu->actions())
    if (old->property("recent").toBool()) {
      menu->removeAction(old);
      old->deleteLater();
    }
  const auto& entries = app_.recent().entries();
  for (std::size_t n = 0; n < entries.size(); ++n) {
    auto* a = new QAction(QStringLiteral("&%1 %2").arg(n + 1).arg(from_sjis(platform::shown_path(entries[n]))), menu);
    a->setProperty("recent", true);
    const std::string path = entries[n];
    connect(a, &QAction::triggered, this, [this, path] { app_.OpenDocumentFile(path); });
    menu->insertAction(marker, a);
  }
}

void MainFrame::BuildToolbars() {
  for (const ToolbarTable& table : toolbar_tables()) {
    QToolBar* bar = addToolBar(qt_text(table.title));
    bar->setObjectName(QStringLiteral("toolbar-%1").arg(table.resource));
    bar->setIconSize(QSize(16, 15));
    for (const int id : table.buttons) {
      if (id == 0) {
        bar->addSeparator();
        continue;
      }
      QAction* a = CommandAction(id);
      if (a->icon().isNull()) a->setIcon(button_picture(id));
      if (a->text().isEmpty()) a->setText(qt_text(command_prompt(id)));
      bar->addAction(a);
    }
    toolbars_[table.resource] = bar;
  }
}

void MainFrame::BuildStatusBar() {
  panes_[0] = new QLabel(this);
  statusBar()->addWidget(panes_[0], 1);
  const char* indicators[] = {"ｶﾅ", "CAP", "NUM", "SCRL"};
  for (int i = 0; i < 4; ++i) {
    panes_[i + 1] = new QLabel(QString::fromUtf8(indicators[i]), this);
    statusBar()->addPermanentWidget(panes_[i + 1]);
  }
}

void MainFrame::UpdateCommandStates() {
  for (const auto& [id, a] : actions_)
    if (id != cmd::kRecentFirst) apply_command_state(a, id, commands_);
  for (QMenu* menu : menus_) apply_command_states(menu, commands_);
}

platform::LResult MainFrame::WindowProc(platform::Message message, platform::WParam w, platform::LParam l) {
  if (message >= kBusFirst && message <= kBusLast && view_ != nullptr)
    platform::send_message(view_->window(), message, w, l);
  if (message == platform::wm::key_down && view_ != nullptr && view_->xview() != nullptr) {
    XView& v = *view_->xview();
    if (w == kKeyS) {
      // With Ctrl the accelerator saves instead.
      if (!control_held()) {
        v.shadow.on = v.shadow.on != 0 ? 0 : 1;
        // The text goes on the new frame and stays until the next.
        v.Redraw(0);
        v.DrawOverlayText(
            platform::utf8_to_cp932(v.shadow.on != 0 ? "Ｓ　影の表示　　ＯＮ　　　" : "Ｓ　影の表示　ＯＦＦ　　　")
                .c_str());
      }
    } else {
      view_->OnKeyDown(static_cast<unsigned>(w));
    }
  }
  return platform::default_window_proc(window_, message, w, l);
}

void MainFrame::SetStatusText(const std::string& sjis) {
  status_text_ = sjis;
  if (panes_[0] != nullptr) panes_[0]->setText(from_sjis(sjis));
}

void MainFrame::SetTitleText(const std::string& user, int id, const std::string& text, int add_to_recent) {
  if (text.empty()) {
    app_.document().SetPath("new data");
  } else if (add_to_recent != 0 && file_kind_by_ext(text.c_str()) == kFileKindModel) {
    app_.document().SetPath(text);
    app_.recent().Add(text);
  }
  // The document and the recent files keep the stored form; the caption
  // shows the path as the user knows it.
  const std::string shown = platform::shown_path(text);
  char caption[2200];
  if (!user.empty())
    std::snprintf(caption, sizeof caption, "KOBUstudio [%s](id:%d) %s", user.c_str(), id, shown.c_str());
  else
    std::snprintf(caption, sizeof caption, "KOBUstudio %s", shown.c_str());
  setWindowTitle(from_sjis(caption));
}

bool MainFrame::OnClose() {
  if (view_ == nullptr) return true;
  if (view_->HasModifiedRefers()) {
    const int answer =
        platform::message_box(platform::utf8_to_cp932("データ変更箇所があります。終了する前に変更箇所を保存しますか？"),
                              platform::utf8_to_cp932("終了"), platform::kMbYesNoCancel);
    if (answer == platform::kIdCancel) return false;
    if (answer == platform::kIdYes && !view_->IsLoggedIn()) {
      // A model read only in part can never be saved over its file: the
      // user is told so and how to leave, in place of a save that fails.
      const XView* x = view_->xview();
      const std::string read_only = x != nullptr && x->root != nullptr ? x->ReadStopSaveText(*x->root) : "";
      if (!read_only.empty()) {
        platform::message_box(read_only + "\r\n" + platform::utf8_to_cp932(kStaysOpenText),
                              platform::utf8_to_cp932("終了"));
        return false;
      }
    }
    // A save that failed, was cancelled or left a change unsaved (a file
    // left as another program made it) keeps the program open, so the
    // changes are not lost.
    if (answer == platform::kIdYes && (view_->SaveForQuestion() != 1 || view_->HasModifiedRefers())) return false;
  }
  view_->SaveSettings();
  return true;
}

void MainFrame::closeEvent(QCloseEvent* e) {
  // The wandering camera's loop may be the one running this close: it ends
  // first, so that it returns once the close is done. A walk asked for
  // before the close (its message is posted) must not start after it, nor
  // inside the save question's loop, where nothing would end it.
  allow_walks(view_, false);
  if (closing_ || OnClose()) {
    closing_ = true;
    e->accept();
  } else {
    allow_walks(view_, true);
    e->ignore();
  }
}

void MainFrame::OnMove(int x, int y) {
  if (view_ != nullptr && view_->follow_frame == 1) view_->tool_windows().OffsetToolWindows(x - last_x, y - last_y);
  last_x = x;
  last_y = y;
}

void MainFrame::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  OnMove(e->pos().x(), e->pos().y());
}

void MainFrame::keyPressEvent(QKeyEvent* e) {
  const std::uint32_t key = platform::qt::virtual_key(e->key());
  if (key != 0) platform::send_message(window_, platform::wm::key_down, key, 0);
}

void MainFrame::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent* e) {
  // The keys held at the drop choose what becomes of each file.
  platform::qt::note_modifiers(platform::qt::drop_modifiers(*e));
  drop_point = mapToGlobal(e->position().toPoint());
  const OneDrop drop(view_);
  for (const QUrl& url : e->mimeData()->urls()) {
    // The name's bytes as the URI escapes them: a name that is not UTF-8
    // names its file too.
    const std::optional<std::string> host = platform::file_uri_host_name(url.toEncoded().toStdString());
    if (!host) continue;
    // Each file's open clears the mark, and every one of them was dropped.
    drop_mark = 1;
    app_.OpenDocumentFile(stored_path(*host));
  }
  drop_mark = 0;
  e->acceptProposedAction();
}
