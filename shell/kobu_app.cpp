// The start of the run, File Open, the About box, the recent-file list in
// the settings file, and the remote-control server.
#include "shell/kobu_app.h"

#include <QMessageBox>
#include <chrono>
#include <cstdio>

#include "platform/host_name.h"
#include "platform/prompts.h"
#include "platform/qt/key_state_tracking.h"
#include "platform/qt/window_key_poll.h"
#include "platform/remote/remote_desk.h"
#include "platform/remote/remote_server.h"
#include "platform/shown_path.h"
#include "platform/text_codec.h"
#include "shell/drive_settings.h"
#include "shell/file_dialogs.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "shell/settings_file.h"
#include "xview/core/xview.h"

namespace {

constexpr auto kRemoteAnswerTime = std::chrono::seconds(10);
constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 720;

}  // namespace

KobuApp::KobuApp() = default;

KobuApp::~KobuApp() {
  remote_server_.reset();
  remote_desk_.reset();
  frame_.reset();
}

int KobuApp::InitInstance(const std::vector<std::string>& args) {
  // Long loops that pump no events (the interference check) still see Esc.
  platform::qt::install_window_key_poll();
  // Keys let go of while a menu, a dialog or another program had them.
  platform::qt::track_key_state();
  {
    SettingsFile settings;
    load_drive_map(settings.ini);
    recent_.Load(settings.ini, program_paths().folder());
  }
  map_host_drive();
  frame_ = std::make_unique<MainFrame>(*this);
  // The size of a first run; the saved place of the frame replaces it.
  frame_->resize(kFrameWidth, kFrameHeight);
  if (!frame_->Create()) return 0;
  frame_->ShowRestored();
  if (!args.empty()) {
    // Only the first argument names a model; the others are ignored.
    if (OpenDocumentFile(args.front()) != 1) {
      const std::string shown = platform::host_name_from_stored(platform::shown_path(args.front()));
      std::fprintf(stderr, "kobu: %s could not be opened\n", shown.c_str());
      return 0;
    }
  } else {
    document_.OnNewDocument();
    frame_->view()->OnInitialUpdate();
  }
  frame_->UpdateCommandStates();
  return 1;
}

int KobuApp::OpenDocumentFile(const std::string& path) {
  if (document_.OnOpenDocument(path) != 1) return 0;
  document_.SetPath(path);
  recent_.Add(path);
  if (frame_ && frame_->view()) frame_->view()->OnInitialUpdate();
  return 1;
}

void KobuApp::OnFileOpen() {
  FileDialogRequest request;
  request.proposed = data_folder + "newkobu.fig";
  request.default_ext = ".fig";
  request.filter = model_file_filter();
  if (const auto chosen = file_dialogs().open_file(request)) OpenDocumentFile(*chosen);
}

void KobuApp::OnAppAbout() {
  QMessageBox::about(frame_.get(), QString::fromUtf8("KOBUについて"),
                     QString::fromUtf8("KOBUstudio バージョン " KOBU_VERSION "\n建物・什器・物品の3Dレイアウト"));
}

void KobuApp::OnFilePrintSetup() { platform::prompter().printer_setup(); }

void KobuApp::SaveRecentFileList(Cinirw& settings) const { recent_.Save(settings); }

void KobuApp::StartRemoteControl() {
  if (!frame_ || !frame_->view() || !frame_->view()->xview()) return;
  const std::string path = platform::remote::remote_socket_path();
  if (path.empty()) {
    std::fprintf(stderr, "kobu: no private folder for the remote-control socket\n");
    return;
  }
  remote_desk_ = std::make_unique<platform::remote::RemoteDesk>(frame_->view()->xview()->main_window);
  platform::remote::RemoteDesk* desk = remote_desk_.get();
  remote_server_ = std::make_unique<platform::remote::RemoteServer>(
      path, [desk](platform::remote::Request request) { return desk->submit(std::move(request), kRemoteAnswerTime); });
  if (remote_server_->other_serves())
    std::fprintf(stderr,
                 "kobu: another copy of the program serves the remote-control socket %s; this copy serves none\n",
                 path.c_str());
  else if (!remote_server_->listening())
    std::fprintf(stderr, "kobu: the remote-control socket %s could not be opened\n", path.c_str());
}
