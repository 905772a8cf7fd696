// Names of the view commands that hit actions and scripts may send.
#include <limits>

#include "common/text/decimal_parse.h"
#include "common/text/heap_string.h"
#include "xview/core/xview.h"

namespace {

// A command answers to its long and its short name, both compared whole and without regard to
// case.
struct ViewCommandName {
  const char* name;
  const char* short_name;
  int code;
};

// Added to a command given as a number: "2" becomes 0x5702, the code of PLAY_POSE, and "19"
// becomes 0x5713, that of DISP_TRANSPA.
constexpr int kNumberedBase = 0x5700;

constexpr ViewCommandName kViewCommands[] = {
    {"PLAY_POSE", "pp", 0x5702},          {"PLAY_RESTART", "pr", 0x5703},      {"VIEW_AROUND", "va", 0x5704},
    {"VIEW_WALK", "vw", 0x5705},          {"VIEW_HEAD", "vh", 0x5706},         {"VIEW_CENTER", "vc", 0x5707},
    {"DISP_MAX", "dm", 0x5708},           {"DISP_REDRAW", "dr", 0x5709},       {"WIN_LAYOUT_A", "wla", 0x570A},
    {"WIN_LAYOUT_B", "wlb", 0x570B},      {"PLAY_STOP", "ps", 0x570C},         {"VIEW_SWALOW", "vswa", 0x570D},
    {"VIEW_SWALOW_OFF", "vswaoff", 0x570E}, {"SELECT_OUT", "so", 0x570F},      {"EYE_SET", "es", 0x5710},
    {"EYE_OUT", "eo", 0x5711},            {"DISP_WIRE", "dw", 0x5712},         {"DISP_TRANSPA", "dt", 0x5713},
    {"VIEW_SKY", "vsky", 0x5728},         {"move_trunk_x", "mtx", 0x5741},     {"move_trunk_y", "mty", 0x5742},
    {"move_trunk_z", "mtz", 0x5743},      {"move_trunk_xy", "mtxy", 0x5744},   {"rotate_trunk_x", "rtx", 0x5748},
    {"rotate_trunk_y", "rty", 0x5749},    {"rotate_trunk_z", "rtz", 0x574A},   {"rotate_trunk_xy", "rtxy", 0x574B},
    {"rotate_trunk_xz", "rtxz", 0x574C},  {"rotate_trunk_yz", "rtyz", 0x574D}, {"move_leaves_x", "mlx", 0x5751},
    {"move_leaves_y", "mly", 0x5752},     {"move_leaves_z", "mlz", 0x5753},    {"move_leaves_xy", "mlxy", 0x5754},
    {"rotate_leaves_x", "rlx", 0x5758},   {"rotate_leaves_y", "rly", 0x5759},  {"rotate_leaves_z", "rlz", 0x575A},
    {"rotate_leaves_xy", "rlxy", 0x575B}, {"rotate_leaves_xz", "rlxz", 0x575C}, {"rotate_leaves_yz", "rlyz", 0x575D},
    {"ACTION_LEAVES_DISP", "ald", 0x5A02},
};

}  // namespace

// Turns a command's number or name into its code; null gives 0. A positive number is settled first
// and does not reach the name table.
int XView::ViewCommandCode(const char* text) {
  if (text == nullptr) return 0;
  // The limit is compared by subtraction, because adding the base to a number near the top of the
  // int range would overflow.
  const int number = text_to_int(text);
  // A number too large for a code names no command.
  if (number > 0) return number <= std::numeric_limits<int>::max() - kNumberedBase ? kNumberedBase + number : 0;
  // Reached when the text gave no positive number, which is how names are told from numbers. The
  // first entry whose long or short name fits gives the code.
  for (const ViewCommandName& command : kViewCommands) {
    if (str_compare_nocase(text, command.name) == 0 || str_compare_nocase(text, command.short_name) == 0)
      return command.code;
  }
  // No name fitted, so the number goes back without the base: 0, or the negative number the text
  // held.
  return number;
}
