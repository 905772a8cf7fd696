// The main view's creation and destruction, the first model of the run,
// File New and the caption.
#include "shell/main_view.h"

#include <QResizeEvent>
#include <cstdlib>
#include <ctime>

#include "common/files/file_query.h"
#include "common/text/heap_string.h"
#include "platform/prompts.h"
#include "platform/qt/comment_popup.h"
#include "platform/qt/screen_place.h"
#include "platform/qt/window_host.h"
#include "platform/text_codec.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/text/stroke_font.h"
#include "scene/tree/xtrunk.h"
#include "shell/document.h"
#include "shell/goods/goods_install.h"
#include "shell/kobu_app.h"
#include "shell/ledger/daityou.h"
#include "shell/main_frame.h"
#include "shell/program_paths.h"
#include "shell/recording/window_size_form.h"
#include "shell/startup_search.h"
#include "xview/core/xview.h"

MainView::MainView(KobuApp& app, MainFrame& frame) : QWidget(&frame), app_(app), frame_(frame) {
  load_stroke_font(program_paths().host_folder);
  // A usable 3D view is the smallest the window-size dialog makes: no frame holds less.
  setMinimumSize(kWindowSideMin, kWindowSideMin);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  platform::WindowDesc desc;
  desc.proc = [this](platform::WindowHandle, platform::Message m, platform::WParam w, platform::LParam l) {
    return WindowProc(m, w, l);
  };
  desc.rect = {0, 0, width(), height()};
  desc.visible = true;
  window_ = platform::create_window(desc);
  ledgers_ = std::make_unique<CDaityou>();
  xview_ = std::make_unique<XView>(window_, nullptr);
  xview_->search_position = 1;
  str_copy_bounded(xview_->program_folder, program_paths().folder().c_str(), kViewTextSize);
  slots_ = std::make_unique<ToolWindowSlots>(
      SlotOwner{&frame, window_, xview_.get(), [this](const std::string& text) { frame_.SetStatusText(text); }});
  host_ = std::make_unique<platform::qt::WindowHost>(xview_->main_window, this);
  second_host_ = std::make_unique<platform::qt::WindowHost>(xview_->second_window, this);
  // Made hidden now, so it never shows as an ordinary window that takes
  // the focus; Qt makes no window for it before the first pop-up shows.
  hover_host_ = platform::qt::make_comment_popup(xview_->comment_window);
  setFocusProxy(host_.get());
  host_->setFocusPolicy(Qt::StrongFocus);
  // The view's window stands where the widget is on the screen, so the
  // XView places its pop-up next to the mouse.
  new platform::qt::ScreenPlace(*this, window_);
}

MainView::~MainView() {
  slots_.reset();
  host_.reset();
  second_host_.reset();
  hover_host_.reset();
  xview_.reset();
  platform::destroy_window(window_);
}

void MainView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!xview_ || width() <= 0 || height() <= 0) return;
  xview_->LayoutWindows(0, width(), height());
  xview_->Redraw(0);
}

platform::LParam MainView::ViewPoint(const QPoint& global) const {
  const QPoint local = host_ ? host_->mapFromGlobal(global) : global;
  return platform::pack_point(local.x(), local.y());
}

bool MainView::IsLoggedIn() const { return xview_ && !xview_->user_name.empty(); }

void MainView::OpenStartupModel(const std::string& path) {
  LoadLedger(path);
  xview_->jump_open = 0;
  if (OpenModelAndShow(*xview_, path) != 1) return;
  RefreshDataPath(1);
  StandardRefresh();
  // Only the model the program starts with runs its start actions.
  xview_->StartHitActions();
}

void MainView::OnInitialUpdate() {
  if (!xview_) return;
  if (first_update_done == 0) {
    first_update_done = 1;
    // Items read with no trunk line hang on the root: such a model is no
    // empty one, and the search would throw it away.
    if (xview_->trunk_count <= 1 && xview_->loaded_item_count == 0) {
      const ProgramPaths& paths = program_paths();
      if (const auto candidate = find_startup_model(paths.folder(), paths.base_name)) {
        OpenStartupModel(*candidate);
      } else {
        OnFileNew();
        LoginAndOpenPersonalModel();
      }
    }
  }
  xview_->Redraw(0);
  UpdateTitle(0);
}

void MainView::OnFileNew() {
  static const std::string question =
      platform::utf8_to_cp932("データ変更箇所があります。新規作成の前に変更箇所を保存しますか？");
  if (AskSaveChanges(0, question) == 0) return;
  if (xview_->bridge) xview_->bridge->RequestReinitialize();
  if (IsLoggedIn()) {
    str_copy_bounded(xview_->model_folder, shared_folder.c_str(), kModelPathSize);
    xview_->model_file_name[0] = '\0';
    xview_->RemoveOwnLockFiles();
  }
  app_.document().OnNewDocument();
  const std::string folder = xview_->model_folder;
  xview_->SetModelFilePath(folder.c_str(), 1);
  RefreshDataPath(0);
  xview_->NewModel();
  LoadLedger(xview_->model_folder);
  StandardRefresh();
}

void MainView::RefreshDataPath(int add_to_recent) {
  app_.data_folder = xview_->model_folder;
  UpdateTitle(add_to_recent);
  refresh_fixtures_store(*this);
}

void MainView::UpdateTitle(int add_to_recent) {
  const std::string text = std::string(xview_->model_folder) + xview_->model_file_name;
  // A folder (the model folder alone, as after a login) names no model:
  // it would become the document's path and a recent entry that opens
  // nothing.
  if (path_names_folder(text.c_str())) add_to_recent = 0;
  frame_.SetTitleText(xview_->user_name, xview_->run_number, text, add_to_recent);
}
