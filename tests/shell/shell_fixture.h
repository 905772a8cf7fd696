#pragma once
// A program under test: its own program folder and settings folder in a
// temporary folder, scripted prompts and file dialogs, and the stroke font
// of the build.

#include <gtest/gtest.h>

#include <QImage>
#include <deque>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/remote/remote_frame.h"
#include "shell/file_dialogs.h"
#include "shell/popups/popup_chooser.h"
#include "shell/kobu_app.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

class MainView;
class XView;

namespace shell_test {

// Answers file dialogs from a script; a dialog without an answer fails.
class ScriptedDialogs : public FileDialogs {
 public:
  ScriptedDialogs() { set_file_dialogs(this); }
  ~ScriptedDialogs() override;
  // Nothing: the dialog is cancelled.
  void answer(std::optional<std::string> path) { answers_.push_back(std::move(path)); }
  std::optional<std::string> open_file(const FileDialogRequest& request) override { return next(request); }
  std::optional<std::string> save_file(const FileDialogRequest& request) override { return next(request); }
  std::vector<FileDialogRequest> seen;

 private:
  std::optional<std::string> next(const FileDialogRequest& request);
  std::deque<std::optional<std::string>> answers_;
};

// Answers popup menus from a script; a popup without an answer fails.
class ScriptedChooser : public PopupChooser {
 public:
  ScriptedChooser() { set_popup_chooser(this); }
  ~ScriptedChooser() override;
  // 0: the menu is dismissed.
  void answer(int id) { answers_.push_back(id); }
  int Choose(const MenuTable& menu, QPoint screen, const CommandRegistry& commands) override;
  // Runs while the next menu is open.
  std::function<void()> while_open;
  std::vector<MenuTable> shown;

 private:
  std::deque<int> answers_;
};

class ShellTest : public ::testing::Test {
 protected:
  ShellTest();
  ~ShellTest() override;

  std::filesystem::path program_folder() const { return temp.path() / "prog"; }
  std::filesystem::path settings_file() const { return temp.path() / "cfg" / "kobu" / "kobu.ini"; }
  // Writes a file below the program folder and gives its stored path.
  std::string write_beside_program(const std::string& name, const std::string& bytes) const;
  // A copy of a sample model in a folder of its own; its stored path.
  std::string sample(const std::string& name) const;
  // Starts the program; 0 when the run would end at once.
  int start(const std::vector<std::string>& args = {});
  MainFrame& frame() const;
  MainView& view() const;
  XView& xview() const;
  // Lets Qt settle; what the view shows.
  QImage picture() const;
  std::string settings_text() const;
  // The started program serves the remote-control socket in a private
  // folder of the test's; a client's request through it and the answer,
  // with the program's messages pumped meanwhile (nothing after 20 s).
  void serve_clients();
  std::optional<platform::remote::Answer> client_request(std::int32_t number, std::string_view text);

  test_support::TempDir temp;
  test_support::ScriptedPrompter prompts;
  ScriptedDialogs dialogs;
  ScriptedChooser popups;
  std::unique_ptr<KobuApp> app;
  std::string remote_path;
};

// A rooted stored path (\home\me\a.fig) as captions show it: /home/me/a.fig.
std::string with_slashes(std::string stored);

// Expects every corner of the view's model box, seen through the camera the
// 3D container draws with, in front of the near plane and inside the view;
// gives how much of the view the box fills along its tighter side.
double expect_box_inside_view(XView& v, const std::string& when);

// A packed red-low colour as seen on screen: red, green and blue within
// the tolerance of lighting.
bool reddish(QRgb pixel);
// The share of the image's pixels for which the test holds.
double share(const QImage& image, bool (*test)(QRgb));

}  // namespace shell_test
