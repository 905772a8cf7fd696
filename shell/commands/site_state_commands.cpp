// The state of site work on a trunk: a dated attribute per state and the
// state's colour, and the colouring of every trunk by its highest state.
#include <array>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "scene/tree/xtrunk.h"
#include "shell/commands.h"
#include "shell/commands/view_commands.h"
#include "shell/main_view.h"
#include "xview/core/xview.h"

namespace {

// Packed 0x00BBGGRR colours of states 0 to 5; 0 is no colour.
constexpr std::array<int, 6> kStateColours = {0, 0x00FF00, 0x0000FF, 0x00FFFF, 0xFF0000, 0};

std::string state_name(int state) { return "ganba_" + std::to_string(state); }

// The state's colour outlives the colours each redraw hands down; no
// colour gives the trunk back to them.
void hold_colour(XTrunk& trunk, int colour) {
  trunk.colour_override = colour;
  trunk.held_colour = colour;
}

void set_site_state(XView& v, const PopupPick& pick, int state) {
  XTrunk* trunk = pick.trunk_index > 0 ? v.GetTrunk(pick.trunk_index) : nullptr;
  if (trunk == nullptr) return;
  hold_colour(*trunk, kStateColours[static_cast<std::size_t>(state)]);
  const platform::LocalTime today = platform::local_time_now();
  char date[40];  // room for any field values, so the text is never cut
  std::snprintf(date, sizeof date, "%4d%02d%02d", today.year, today.month, today.day);
  trunk->PutAttribute(state_name(state).c_str(), date, "", 1);
  v.ApplyTrunkColor(pick.trunk_index);
  v.Redraw(0);
}

void show_site_states(XView& v) {
  for (int i = 1; i < v.trunk_count; ++i) {
    XTrunk* trunk = v.GetTrunk(i);
    if (trunk == nullptr) continue;
    for (int state = 5; state >= 0; --state) {
      char value[64];
      if (trunk->GetAttribute(state_name(state).c_str(), value, sizeof value) < 0) continue;
      hold_colour(*trunk, kStateColours[static_cast<std::size_t>(state)]);
      v.ApplyTrunkColor(i);
      break;
    }
  }
  v.Redraw(0);
}

}  // namespace

void register_site_state_commands(CommandRegistry& commands, MainView& view) {
  XView& v = *view.xview();
  const PopupPick& pick = view.popup_pick;
  const struct {
    int id, state;
  } states[] = {{cmd::kSiteStateNone, 0}, {cmd::kSiteState1, 1}, {cmd::kSiteState2, 2},
                {cmd::kSiteState3, 3},    {cmd::kSiteState4, 4}, {cmd::kSiteState5, 5}};
  for (const auto& s : states)
    commands.Add(s.id, [&v, &pick, state = s.state] { set_site_state(v, pick, state); });
  commands.Add(cmd::kShowSiteState, [&v] { show_site_states(v); });
}
