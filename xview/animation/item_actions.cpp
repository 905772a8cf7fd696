// An item's click actions: its action text split into "M" action groups,
// "C" camera events and "H" hit events, each of a class (1 press, 2 double
// click).
#include <cctype>
#include <string>

#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/animation/text_fields.h"
#include "xview/core/xview.h"

namespace {

struct EntryKind {
  const char* word;
  const char* event_tag;  // null for an action group
  // Compared with the requested class for action groups only; events are queued without looking at
  // it.
  int action_class;
};

// A word without a digit means class 1, so "m" and "m1" are equal. Words match whole and in either
// case; an entry with another word is skipped.
constexpr EntryKind kEntryKinds[] = {
    {"m", nullptr, 1}, {"m1", nullptr, 1}, {"m2", nullptr, 2}, {"c", "C", 1}, {"c1", "C", 1},
    {"c2", "C2", 2},   {"h", "H", 1},      {"h1", "H", 1},      {"h2", "H2", 2},
};

bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

const EntryKind* entry_kind(std::string_view word) {
  for (const EntryKind& k : kEntryKinds)
    if (same_word(word, k.word)) return &k;
  return nullptr;
}

}  // namespace

// Returns 1 once the item has action text, even if no entry in it was recognised or fitted the
// class. Trunk 0 and item 0 are refused.
int XView::StartItemActions(int trunk_index, int item_index, int action_class) {
  if (actions_off != 0 || trunk_index <= 0 || item_index <= 0) return 0;
  XTrunk* trunk = GetTrunk(trunk_index);
  if (trunk == nullptr || item_index >= trunk->item_count()) return 0;
  XLeaves* item = trunk->item(item_index);
  const char* text = item != nullptr ? item->record().action : nullptr;
  if (text == nullptr || *text == '\0') return 0;
  // The entries may start other models' actions; work on a copy.
  const std::string action_text = text;
  // One time is read for all entries, so everything started by this click shares the same base.
  const platform::LocalTime now = GetNow();
  actions.chain_base = now;
  click_action_stamp = now;
  // Put in front of an event's own fields, because read_hit_event takes the trunk and item from
  // fields 0 and 1. For trunk 3, item 2, the entry "h2;<x>" is scheduled as "H2;3;2;<x>".
  const std::string place = std::to_string(trunk_index) + ";" + std::to_string(item_index) + ";";
  for (std::string_view entry : animation::split_action_entries(action_text)) {
    const std::size_t semicolon = entry.find(';');
    if (semicolon == std::string_view::npos) continue;
    const EntryKind* kind = entry_kind(entry.substr(0, semicolon));
    if (kind == nullptr) continue;
    const std::string rest(entry.substr(semicolon + 1));
    if (kind->event_tag != nullptr) {
      ScheduleAction((std::string(kind->event_tag) + ";" + place + rest).c_str(), now, action_class);
    } else if (action_class < 1 || action_class == kind->action_class) {
      AddActionGroup(rest.c_str(), item, now);
    }
  }
  return 1;
}
