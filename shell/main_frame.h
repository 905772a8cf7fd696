#pragma once
// The program's top-level window: the menu, four toolbars and the status
// bar with five panes made from the command tables, the bus forwarding to
// the main view, the key S for the sun shadows, the save question at the
// end of the run, the drop mark, and the caption.

#include <QMainWindow>
#include <QPoint>
#include <map>
#include <string>
#include <vector>

#include "platform/window/window.h"
#include "shell/commands.h"

class KobuApp;
class MainView;
class QLabel;
class QMenu;
class QToolBar;

class MainFrame : public QMainWindow {
 public:
  explicit MainFrame(KobuApp& app);
  ~MainFrame() override;
  MainFrame(const MainFrame&) = delete;
  MainFrame& operator=(const MainFrame&) = delete;

  // Makes the view (which loads the settings), the menus and the bars;
  // false when something could not be made.
  bool Create();
  // Shows the frame and restores the windows of the slots: the frame at
  // its rectangle, the tool windows that were open above it.
  void ShowRestored();

  MainView* view() const { return view_; }
  platform::WindowHandle window() const { return window_; }
  CommandRegistry& commands() { return commands_; }
  QAction* action(int id) const;
  QToolBar* toolbar(int resource) const;
  QLabel* status_pane(int index) const;
  // Asks every command's state rule and sets its actions.
  void UpdateCommandStates();

  platform::LResult WindowProc(platform::Message message, platform::WParam w, platform::LParam l);
  void SetTitleText(const std::string& user, int id, const std::string& text_sjis, int add_to_recent);
  // The status text as received (Shift-JIS, at most 255 bytes).
  void SetStatusText(const std::string& sjis);
  const std::string& status_text() const { return status_text_; }
  bool status_bar_shown() const;
  // The save question and the end of the run; false when the user kept the
  // program open.
  bool OnClose();
  void OnMove(int x, int y);

  int drop_mark = 0;
  QPoint drop_point;  // on the screen, while the drop mark is set
  int last_x = 0, last_y = 0;
  int status_switch = 1, operation_switch = 1, record_switch = 1, view_change_switch = 1;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // The one action of a command, made on first use.
  QAction* CommandAction(int id);
  void BuildMenus();
  void BuildToolbars();
  void BuildStatusBar();
  void RegisterCommands();
  void FillRecentMenu(QMenu* menu);
  void ToggleBar(int resource, int* flag);

  KobuApp& app_;
  MainView* view_ = nullptr;
  platform::WindowHandle window_ = platform::WindowHandle::none;
  CommandRegistry commands_;
  std::map<int, QAction*> actions_;
  std::map<int, QToolBar*> toolbars_;
  std::vector<QMenu*> menus_;
  QLabel* panes_[5] = {};
  std::string status_text_;
  bool closing_ = false;
};
