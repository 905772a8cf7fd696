#pragma once
// Commands by number: each id has a handler and a state rule (enabled,
// checked) asked before a menu opens and, for toolbar buttons, at idle
// time. Menus, toolbars and accelerators are built from tables of ids
// (command_tables.h); an id without a handler shows greyed.

#include <functional>
#include <map>

#include "shell/command_ids.h"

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
  // A submenu takes its first item's rule; without one it stays enabled.
  bool HasRule(int id) const;

 private:
  struct Entry {
    Handler handler;
    StateRule rule;
  };
  std::map<int, Entry> commands_;
};
