// The command sets a model carries ("excoms" blocks): made and filled by
// the reader, written back by the writer.
#include <algorithm>
#include <cstdio>
#include <string>

#include "common/text/heap_string.h"
#include "common/text/number_text.h"
#include "common/text/tokenizer.h"
#include "xview/core/xview.h"

namespace {

// Generated names are unique across every view of the process.
int next_generated_set = 1;

bool SameSetName(const ExcomSet& set, const std::string& name) {
  return str_compare_before_colon(set.name.c_str(), name.c_str()) == 0;
}

}  // namespace

int XView::CreateExcomSet(const char* name, double start_delay, double duration) {
  std::string own = name != nullptr ? name : "";
  if (!own.empty()) {
    const auto same = std::find_if(excom_sets.begin(), excom_sets.end(),
                                   [&](const ExcomSet& set) { return SameSetName(set, own); });
    if (same != excom_sets.end()) excom_sets.erase(same);
  } else {
    char generated[32];
    do {
      std::snprintf(generated, sizeof generated, "exc-%08d", next_generated_set++);
    } while (std::any_of(excom_sets.begin(), excom_sets.end(),
                         [&](const ExcomSet& set) { return SameSetName(set, generated); }));
    own = generated;
  }
  ExcomSet set;
  set.name = own;
  set.start_delay = std::max(0.0, start_delay);
  set.duration = std::max(0.0, duration);
  excom_sets.push_back(std::move(set));
  excom_current = static_cast<int>(excom_sets.size()) - 1;
  return excom_current;
}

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
      line.resize(std::char_traits<char>::length(line.c_str()));
      text->append("excom;").append(sep).append(line).append("\r\n");
    }
    text->append("}\r\n");
  }
}
