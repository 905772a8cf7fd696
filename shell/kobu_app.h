#pragma once
// The application: the one document, frame and view of the run, the
// recent-file list, the current data folder, File Open, printer setup, the
// About box and the remote-control server.

#include <memory>
#include <string>
#include <vector>

#include "shell/document.h"
#include "shell/recent_files.h"

class Cinirw;
class MainFrame;
namespace platform::remote {
class RemoteDesk;
class RemoteServer;
}  // namespace platform::remote

class KobuApp {
 public:
  KobuApp();
  ~KobuApp();
  KobuApp(const KobuApp&) = delete;
  KobuApp& operator=(const KobuApp&) = delete;

  // Makes the frame and view, opens the command-line model (args[0]) or a
  // new one and runs the first initial update. 0 when the run must end
  // (a command-line model that did not open is told on stderr).
  int InitInstance(const std::vector<std::string>& args);
  // The framework's open of a path: the document's open step; on success
  // the path and the recent-file list follow and the view's initial update
  // runs. 1 when the file became the current model.
  int OpenDocumentFile(const std::string& path);
  void OnFileOpen();
  void OnAppAbout();
  void OnFilePrintSetup();
  void SaveRecentFileList(Cinirw& settings) const;
  // Listens for outside clients on the per-user socket.
  void StartRemoteControl();

  MainFrame* frame() const { return frame_.get(); }
  Document& document() { return document_; }
  RecentFiles& recent() { return recent_; }
  std::string data_folder;  // the view's current model folder, start of File Open

 private:
  Document document_{*this};
  RecentFiles recent_;
  std::unique_ptr<MainFrame> frame_;
  std::unique_ptr<platform::remote::RemoteDesk> remote_desk_;
  std::unique_ptr<platform::remote::RemoteServer> remote_server_;
};
