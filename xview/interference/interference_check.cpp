// The interference check over groups of trunks: the groups from the
// settings' conditions, the pale tint, the pairs with their progress line
// drawn straight onto the window, and Esc read between pairs. No events are
// processed while it runs, so the key state is polled before each read.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/input_state.h"
#include "platform/key_poll.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/interference/interference_marks.h"
#include "xview/interference/interference_settings.h"

namespace {

constexpr int kProgressX = 10;
constexpr int kProgressRow = 1;
// 干渉チェック　初期処理
constexpr char kStarting[] =
    "\x8a\xb1\x8f\xc2\x83`\x83"
    "F\x83"
    "b\x83N\x81@\x8f\x89\x8a\xfa\x8f\x88\x97\x9d";
// トランク干渉チェック\t%6d -> 総数( %6d ) 干渉数(%6d)
constexpr char kPairsFormat[] =
    "\x83g\x83\x89\x83\x93\x83N\x8a\xb1\x8f\xc2\x83`\x83"
    "F\x83"
    "b\x83N\t%6d -> \x91\x8d\x90\x94( %6d ) "
    "\x8a\xb1\x8f\xc2\x90\x94(%6d)";

// A field filled to its last byte has no terminator: it ends there.
std::string field(const char (&text)[kInterferenceTextSize]) { return std::string(text, strnlen(text, sizeof text)); }

int row_matches(XTrunk& trunk, const InterferenceSettings& s, int row) {
  return trunk.AttributeEquals(field(s.item_names[row]).c_str(), field(s.contents[row]).c_str()) != 0 ? 1 : 0;
}

// Conditions first..first+2: the first always, the others when checked,
// each joining the result so far by its and/or flag.
int rows_match(XTrunk& trunk, const InterferenceSettings& s, int first) {
  int result = row_matches(trunk, s, first);
  for (int k = first + 1; k < first + 3; ++k) {
    if (s.checked[k] == 0) continue;
    const int match = row_matches(trunk, s, k);
    result = s.or_join[k] != 0 ? (result | match) : (result & match);
  }
  return result;
}

bool escape_held() {
  platform::poll_keys();
  return platform::key_down(platform::kVkEscape);
}

}  // namespace

int XView::InterferenceGroup(XTrunk* trunk, const InterferenceSettings& s, char group) {
  if (trunk == nullptr || trunk->display == 0 || trunk->IsRefer() != 0) return 0;
  if (s.method == 0) return 1;
  const int mutual = s.a_against_a != 0 ? 1 : 0;
  if (group == 'B') {
    if (s.b_mode == 0) return mutual != 0 ? trunk->interference_groups[0] : 0;
    if (s.b_mode == 2) return trunk->interference_groups[0] == 0 ? 1 : 0;
    return rows_match(*trunk, s, 3) | (mutual != 0 ? trunk->interference_groups[0] : 0);
  }
  return rows_match(*trunk, s, 0) | (mutual != 0 ? trunk->interference_groups[0] : 0);
}

int XView::CheckInterference(const InterferenceSettings* settings) {
  if (settings == nullptr) return 0;
  const InterferenceSettings& s = *settings;
  DrawProgressLine(kProgressX, kProgressRow, kStarting);

  // Every check starts afresh: a flag left by an earlier check would keep a
  // trunk in group A whatever the conditions say now.
  for (int i = 0; i < trunk_count; ++i)
    if (XTrunk* trunk = GetTrunk(i)) trunk->interference_groups[0] = trunk->interference_groups[1] = 0;
  std::vector<XTrunk*> group_a, group_b;
  for (int i = 1; i < trunk_count; ++i) {
    XTrunk* trunk = GetTrunk(i);
    if (trunk == nullptr) continue;
    int& in_a = trunk->interference_groups[0];
    int& in_b = trunk->interference_groups[1];
    in_a = InterferenceGroup(trunk, s, 'A');
    in_b = InterferenceGroup(trunk, s, 'B');
    if (s.a_against_a != 0 && in_a != 0 && in_b != 0) in_b = 0;
    if (in_a != 0) group_a.push_back(trunk);
    if (in_b != 0) group_b.push_back(trunk);
  }
  if (group_a.empty()) return 0;

  for (int i = 1; i < trunk_count; ++i) {
    XTrunk* trunk = GetTrunk(i);
    if (trunk == nullptr) continue;
    trunk->colour_override = kInterferencePale;
    trunk->held_colour = kInterferencePale;
    trunk->transparency_override = kInterferencePaleTranslucency;
    ApplyTrunkHighlight(i, trunk);
  }
  DrawProgressLine(kProgressX, kProgressRow, "");

  int hits = 0;
  bool stopped = false;
  const auto progress = [&](std::size_t position) {
    char line[128];
    std::snprintf(line, sizeof line, kPairsFormat, static_cast<int>(position), trunk_count, hits);
    DrawProgressLine(kProgressX, kProgressRow, line);
  };
  for (std::size_t l = 0; l < group_a.size() && !stopped; ++l) {
    progress(l);
    for (std::size_t m = 0; m < group_b.size() && !stopped; ++m) {
      TestTrunkPair(group_a[l], group_b[m], &hits);
      stopped = escape_held();
    }
  }
  if (s.a_against_a != 0) {
    for (std::size_t l = 0; l < group_a.size() && !stopped; ++l) {
      progress(l);
      for (std::size_t m = l + 1; m < group_a.size() && !stopped; ++m) {
        TestTrunkPair(group_a[l], group_a[m], &hits);
        stopped = escape_held();
      }
    }
  }
  Redraw(0);
  return 1;
}
