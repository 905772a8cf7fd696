#pragma once
// The main view: the widget in the middle of the main frame. It owns the
// XView (whose 3D windows it shows), the window slots and the message bus
// through which the XView, the tool windows and outside clients talk to the
// program; it carries the model commands (new, save, save as) and keeps the
// settings.

#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/window.h"
#include "shell/popup_pick.h"
#include "shell/tool_window_slots.h"
#include "xview/interference/interference_settings.h"

class CDaityou;
class KobuApp;
class MainFrame;
class XTrunk;
class XView;
namespace platform::qt {
class WindowHost;
}

class MainView : public QWidget {
 public:
  // The view's creation: the XView, the slots and the settings.
  MainView(KobuApp& app, MainFrame& frame);
  ~MainView() override;
  MainView(const MainView&) = delete;
  MainView& operator=(const MainView&) = delete;

  XView* xview() const { return xview_.get(); }
  platform::WindowHandle window() const { return window_; }
  platform::qt::WindowHost* host() const { return host_.get(); }
  // The host of the XView's comment window, the hover pop-up.
  platform::qt::WindowHost* hover_host() const { return hover_host_.get(); }

  // --- Start-up and the model ---
  void OnInitialUpdate();
  void OnFileNew();
  void RefreshDataPath(int add_to_recent);
  void UpdateTitle(int add_to_recent);
  bool IsLoggedIn() const;

  // --- Login and personal models (shell/login/) ---
  // The shared folder of "login.txt" and a name chosen from its staff
  // list; 1 when a name was chosen. read_only is the dialog's check box.
  int Login(std::string* folder, std::string* name, int* read_only);
  // The lock check's answer for a model about to be read: missing file or
  // another user's lock are told; the read then goes on.
  void ShowLockMessage(int result, const std::string& path);
  // Another member's personal model as a reference trunk beside the model.
  void OnOpenPersonalDataAdd();

  // --- Ledgers (shell/ledger/) ---
  // The ledger definitions of the folder of a model path or folder path.
  void LoadLedger(const std::string& path);
  // The XView's attribute key list: the current ledger's fields, or the
  // system keys and the subtree's attribute names.
  void MakeAttributeKeyList(XTrunk* trunk);
  CDaityou& ledgers() const { return *ledgers_; }

  // --- The message bus ---
  platform::LResult WindowProc(platform::Message message, platform::WParam w, platform::LParam l);
  void BroadcastRefresh(int tree_message, int trunk_index, int tree_lparam, int m1, int m2, int m3, int m4, int m5,
                        int m6, int m7);
  // The tree rebuilt from the root, then pose, attribute, light, EX
  // commander and search refreshed.
  void StandardRefresh();

  // --- Tool windows ---
  ToolWindowSlots& tool_windows() { return *slots_; }

  // --- Input of the view and its popup menus ---
  // Delete removes the selected trunk and refreshes the tool windows; any
  // other key goes to the XView.
  void OnKeyDown(unsigned key);
  // The object menu on a right press in navigate mode, the move menu on a
  // left release while a trunk is moved in the plane.
  void OnViewPopup(platform::LParam point);
  void OnMovePopup(platform::LParam point);
  // A point of the screen in the main 3D window, packed as mouse messages
  // carry it.
  platform::LParam ViewPoint(const QPoint& global) const;
  // The last pick of the object menu; its commands act on it.
  PopupPick popup_pick;

  // --- Settings ---
  void LoadSettings();
  // Writes the settings; false (reported on standard error) when the file
  // could not be written.
  bool SaveSettings();

  // --- Saving ---
  void OnFileSave();
  // 1 when the model was saved under a chosen name; 0 when cancelled or
  // when the save failed.
  int SaveAs();
  void OnSaveGathered();
  // 1 to go on (nothing to save, No, or Yes and saved), 0 to stop.
  int AskSaveChanges(int force, std::string_view question_sjis);
  // The question before another model replaces this one (File Open, the
  // recent files, drops with Alt).
  int AskSaveBeforeOpen();
  // Yes in a save question: the personal models, the current file or a
  // new name. 1 when saved.
  int SaveForQuestion();
  // A logged-in user's changed parts written back to their own files; a
  // part that could not be written keeps its marks and is named to the
  // user. 1 when nothing is left unsaved.
  int SavePersonalData();
  // The model or one of its referenced parts is marked modified.
  bool HasModifiedRefers() const;

  // The interference check's conditions, kept for the whole run (not in
  // the settings file).
  InterferenceSettings interference_settings;
  int follow_frame = 0;
  char last_layout_file[1024] = {};
  std::string shared_folder;
  int first_update_done = 0;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void OpenStartupModel(const std::string& path);
  // The end of the start without a start-up model: the login and the
  // user's personal model as the root's reference file.
  void LoginAndOpenPersonalModel();
  // A point of the main 3D window on the screen.
  QPoint ScreenPoint(platform::LParam point) const;
  platform::LResult ShowStatusText(platform::LParam l);

  KobuApp& app_;
  MainFrame& frame_;
  platform::WindowHandle window_ = platform::WindowHandle::none;
  std::unique_ptr<XView> xview_;
  std::unique_ptr<ToolWindowSlots> slots_;
  std::unique_ptr<CDaityou> ledgers_;
  std::unique_ptr<platform::qt::WindowHost> host_, second_host_, hover_host_;
  // The lighting folder used in place of a settings value too long to
  // take: while it stays, the file keeps its own value.
  std::optional<std::string> light_path_in_place_;
};
