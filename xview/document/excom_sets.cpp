// The command sets a model carries ("excoms" blocks): made and filled by
// the reader and the command window, sorted and run, written back by the
// writer.
#include <algorithm>
#include <cstdio>
#include <string>

#include "common/files/calendar.h"
#include "common/text/heap_string.h"
#include "common/text/number_text.h"
#include "common/text/tokenizer.h"
#include "xview/core/xview.h"

namespace {

// Generated names are unique across every view of the process.
int next_generated_set = 1;

// Creating, finding and generating names share this test, so what counts as the same set is
// decided by str_compare_before_colon, not by the whole name.
bool SameSetName(const ExcomSet& set, const std::string& name) {
  return str_compare_before_colon(set.name.c_str(), name.c_str()) == 0;
}

}  // namespace

// A given name replaces the first set that matches it: the old set goes with its lines, and an
// empty one is appended and made current. Sets behind the erased one move down, so of sets 0, 1,
// 2, recreating 0 returns 2 and indices held from before no longer fit.
int XView::CreateExcomSet(const char* name, double start_delay, double duration) {
  std::string own = name != nullptr ? name : "";
  if (!own.empty()) {
    const auto same = std::find_if(excom_sets.begin(), excom_sets.end(),
                                   [&](const ExcomSet& set) { return SameSetName(set, own); });
    if (same != excom_sets.end()) excom_sets.erase(same);
  } else {
    // The counter moves on even past a name already taken, so the loop ends at the first free one,
    // such as exc-00000001.
    char generated[32];
    do {
      std::snprintf(generated, sizeof generated, "exc-%08d", next_generated_set++);
    } while (std::any_of(excom_sets.begin(), excom_sets.end(),
                         [&](const ExcomSet& set) { return SameSetName(set, generated); }));
    own = generated;
  }
  excom_sets.emplace_back();
  excom_current = static_cast<int>(excom_sets.size()) - 1;
  EditExcomSet(excom_current, own.c_str(), start_delay, duration);
  return excom_current;
}

// A null or empty name and a negative time mean keep what is set, so one field can be changed
// alone; a time of zero is a real value.
void XView::EditExcomSet(int index, const char* name, double start_delay, double duration) {
  if (index < 0 || index >= static_cast<int>(excom_sets.size())) return;
  ExcomSet& set = excom_sets[static_cast<std::size_t>(index)];
  if (name != nullptr && *name != '\0') set.name = name;
  if (start_delay >= 0) set.start_delay = start_delay;
  if (duration >= 0) set.duration = duration;
}

void XView::DeleteExcomSet(int index) {
  if (index < 0 || index >= static_cast<int>(excom_sets.size())) return;
  excom_sets.erase(excom_sets.begin() + index);
  // The current index keeps naming the same set, so pasted lines never go
  // to a set the user did not choose.
  if (excom_current == index) {
    excom_current = -1;
  } else if (excom_current > index) {
    --excom_current;
  }
}

// Returns where the set at the given index ended up; -1 matches no position and comes back
// unchanged. Equal names may change their order: B1, B2, A, with B1 and B2 comparing equal,
// becomes A, B2, B1.
int XView::SortExcomSets(int index) {
  const int count = static_cast<int>(excom_sets.size());
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      ExcomSet& a = excom_sets[static_cast<std::size_t>(i)];
      ExcomSet& b = excom_sets[static_cast<std::size_t>(j)];
      if (str_compare_before_colon(a.name.c_str(), b.name.c_str()) <= 0) continue;
      std::swap(a, b);
      for (int* followed : {&index, &excom_current}) {
        if (*followed == i) {
          *followed = j;
        } else if (*followed == j) {
          *followed = i;
        }
      }
    }
  }
  return index;
}

// Runs the lines directly instead of queueing them; what one line returns is the offset the next
// is given.
void XView::RunExcomSet(int index) {
  if (index < 0 || index >= static_cast<int>(excom_sets.size())) return;
  double offset = 0;
  for (const std::string& line : excom_sets[static_cast<std::size_t>(index)].lines)
    offset = RunCommandScript(line.c_str(), offset, -1, -1);
}

int XView::FindExcomSet(const char* name) const {
  const std::string wanted = name != nullptr ? name : "";
  const auto found = std::find_if(excom_sets.begin(), excom_sets.end(),
                                  [&](const ExcomSet& set) { return SameSetName(set, wanted); });
  return found == excom_sets.end() ? -1 : static_cast<int>(found - excom_sets.begin());
}

// The lines are all queued with the same due time. A result of 0 means either a bad index or a set
// without lines.
int XView::QueueExcomSet(int index, const platform::LocalTime& due, int trunk, int item) {
  if (index < 0 || index >= static_cast<int>(excom_sets.size())) return 0;
  const std::vector<std::string>& lines = excom_sets[static_cast<std::size_t>(index)].lines;
  for (const std::string& line : lines) QueueTimedCommand(line.c_str(), due, index, trunk, item);
  return static_cast<int>(lines.size());
}

void XView::PlayExcomSets(const std::vector<int>& indices, platform::WindowHandle commander) {
  platform::LocalTime base = GetNow();
  actions.excom_window = commander;
  double previous_duration = 0;
  for (const int index : indices) {
    if (index < 0 || index >= static_cast<int>(excom_sets.size())) continue;
    const ExcomSet& set = excom_sets[static_cast<std::size_t>(index)];
    // base accumulates: a set falls due its own delay after the previous one's duration. With
    // delays 2 and 1 and a first duration of 5, the sets are due 2 and 8 seconds from now. A
    // skipped index leaves the timing alone.
    systime_add_seconds(&base, previous_duration + set.start_delay);
    previous_duration = set.duration;
    QueueExcomSet(index, base, -1, -1);
  }
  StartAnimationTimer();
}

void XView::ClearExcomSets() {
  excom_sets.clear();
  excom_current = -1;
}

// Returns the new line's index, or -1 for a bad set; a null text is kept as an empty line.
int XView::AddExcomLine(int set, const char* text) {
  if (set < 0 || set >= static_cast<int>(excom_sets.size())) return -1;
  std::vector<std::string>& lines = excom_sets[static_cast<std::size_t>(set)].lines;
  lines.emplace_back(text != nullptr ? text : "");
  return static_cast<int>(lines.size()) - 1;
}

void XView::WriteExcomSets(std::string* text, const char* separator) {
  if (text == nullptr) return;
  const std::string sep = separator != nullptr ? separator : "\t";
  char number[64];
  for (ExcomSet& set : excom_sets) {
    text->append("excoms").append(sep).append(set.name).append(sep);
    text->append(num_to_text(set.start_delay, 0, number)).append(sep);
    text->append(num_to_text(set.duration, 0, number)).append("\r\n{\r\n");
    for (std::string& line : set.lines) {
      // The stored command is trimmed too, as the saved file shows it.
      str_trim_separators(line.data());
      // The trim works on the raw characters and cannot change the string's size; cutting at the
      // first NUL keeps leftover bytes out of the written text.
      line.resize(std::char_traits<char>::length(line.c_str()));
      text->append("excom;").append(sep).append(line).append("\r\n");
    }
    text->append("}\r\n");
  }
}
