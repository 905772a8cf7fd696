/*
 * Keeps a handler and an optional state rule per command id; Run asks State first, so a disabled
 * command doesn't run however it is called.
 */
#include "shell/commands.h"

void CommandRegistry::Add(int id, Handler handler, StateRule rule) {
  commands_[id] = Entry{std::move(handler), std::move(rule)};
}

bool CommandRegistry::Run(int id) const {
  const auto found = commands_.find(id);
  if (found == commands_.end() || !found->second.handler || !State(id).enabled) return false;
  found->second.handler();
  return true;
}

CommandState CommandRegistry::State(int id) const {
  const auto found = commands_.find(id);
  if (found == commands_.end() || !found->second.handler) return {false, false};
  // Without a rule the defaults of CommandState apply: enabled, unchecked.
  return found->second.rule ? found->second.rule() : CommandState{};
}

bool CommandRegistry::HasRule(int id) const {
  const auto found = commands_.find(id);
  return found != commands_.end() && found->second.handler && found->second.rule;
}
