// Appending to the scheduled event queue and the timed command queue.
#include <cctype>

#include "common/files/calendar.h"
#include "common/text/decimal_parse.h"
#include "xview/animation/text_fields.h"
#include "xview/core/xview.h"

// Only the word before the first ';' counts, in either case: "c2;5" is a camera event of class 2,
// "H" a hit event of class 1, and "C3" is kEventNone with class 0.
int scheduled_event_kind(std::string_view text, int* event_class) {
  const std::string_view word = text.substr(0, text.find(';'));
  int kind = kEventNone;
  int klass = 0;
  if (word.size() == 1 || word.size() == 2) {
    // toupper is undefined for negative values, which a plain char can hold.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    const std::string_view digit = word.substr(1);
    if ((letter == 'C' || letter == 'H') && (digit.empty() || digit == "1" || digit == "2")) {
      kind = letter == 'C' ? kEventCamera : kEventHit;
      klass = digit == "2" ? 2 : 1;
    }
  }
  if (event_class != nullptr) *event_class = klass;
  return kind;
}

int XView::ScheduleAction(const char* text, const platform::LocalTime& stamp, int filter) {
  const std::string_view whole = text != nullptr ? text : "";
  int klass = 0;
  const int kind = scheduled_event_kind(whole, &klass);
  // A filter below 1 takes every class; 2 takes "C2" but not "C".
  if (filter < 1 || filter == klass) {
    const std::string_view delay = animation::field_at(animation::split_fields(whole), 4);
    ScheduledEvent entry;
    entry.kind = kind;
    // chain_base is shared with AddActionGroup, so a signed delay can follow on from an action
    // group too.
    entry.due = !delay.empty() && (delay[0] == '+' || delay[0] == '-') ? actions.chain_base : stamp;
    systime_add_seconds(&entry.due, text_to_double(delay));
    actions.chain_base = entry.due;
    const std::size_t semicolon = whole.find(';');
    // The kind word is cut off, so field numbers drop by one for whoever reads the entry: the
    // delay, field 4 here, is field 3 there.
    if (semicolon != std::string_view::npos) entry.text = whole.substr(semicolon + 1);
    actions.scheduled_events.push_back(std::move(entry));
  }
  return static_cast<int>(actions.scheduled_events.size()) - 1;
}

// The due time is taken as given, and chain_base is neither read nor moved.
int XView::QueueTimedCommand(const char* line, const platform::LocalTime& due, int set_index, int trunk_index,
                             int item_index) {
  TimedCommand entry;
  entry.trunk = trunk_index;
  entry.item = item_index;
  entry.set_index = set_index;
  entry.text = line != nullptr ? line : "";
  entry.due = due;
  actions.timed_commands.push_back(std::move(entry));
  return static_cast<int>(actions.timed_commands.size()) - 1;
}
