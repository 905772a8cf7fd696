#pragma once
// The view's queues of timed work: command lines due at given times and
// scheduled camera and hit events.

#include <memory>
#include <string>
#include <string_view>

#include "common/rules/action_group.h"
#include "platform/clock.h"

// One command line waiting for its due time.
struct TimedCommand {
  int trunk = -1;      // context trunk index for the interpreter
  int item = -1;       // context item index
  int set_index = -1;  // reported to the EX commander window when it runs
  int in_use = 1;
  std::string text;
  platform::LocalTime due{};
};

inline constexpr int kEventNone = 0;
inline constexpr int kEventCamera = 1;
inline constexpr int kEventHit = 2;

// One camera or hit event waiting for its due time; the text reads
// trunk ";" item ";" and the event's own fields.
struct ScheduledEvent {
  int kind = kEventNone;
  int in_use = 1;
  std::string text;
  platform::LocalTime due{};
};

// Kind and class of a scheduled text's first field: "C"/"C1" camera class 1,
// "C2" camera class 2, "H"/"H1" hit class 1, "H2" hit class 2, any case;
// anything else kind and class 0.
int scheduled_event_kind(std::string_view text, int* event_class);

// Entries older than this are dropped unrun: they can no longer be on time.
inline constexpr double kLateEntryMs = 3'600'000.0;

struct ActionGroupDeleter {
  void operator()(ActionGroup* group) const;
};
// A waiting action group with its texts and item array; the items are the
// trunks'.
using ActionGroupPtr = std::unique_ptr<ActionGroup, ActionGroupDeleter>;
