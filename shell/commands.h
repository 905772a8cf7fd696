#pragma once
// Commands by number: each id has a handler and a state rule (enabled,
// checked) asked before a menu opens and, for toolbar buttons, at idle
// time. Menus, toolbars and accelerators are built from tables of ids
// (command_tables.h); an id without a handler shows greyed.

#include <functional>
#include <map>

// Ids of the commands handled so far.
namespace cmd {
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kRecentFirst = 57616;  // 57616..57631: recent files 1..16
inline constexpr int kAppAbout = 57664;
inline constexpr int kAppExit = 57665;
inline constexpr int kViewToolBar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kSavePersonalData = 32844;
inline constexpr int kOpenPersonalDataAdd = 32845;
inline constexpr int kRecordBar = 32873;
inline constexpr int kOperationBar = 32874;
inline constexpr int kSaveGathered = 32875;
inline constexpr int kViewChangeBar = 32877;
}  // namespace cmd

struct CommandState {
  bool enabled = true;
  bool checked = false;
};

class CommandRegistry {
 public:
  using Handler = std::function<void()>;
  using StateRule = std::function<CommandState()>;

  // A later registration of the same id replaces the earlier one.
  void Add(int id, Handler handler, StateRule rule = {});
  bool Has(int id) const { return commands_.count(id) != 0; }
  // Runs the handler when the id has one and its state allows it; true
  // when it ran.
  bool Run(int id) const;
  // Disabled for ids without a handler.
  CommandState State(int id) const;

 private:
  struct Entry {
    Handler handler;
    StateRule rule;
  };
  std::map<int, Entry> commands_;
};
