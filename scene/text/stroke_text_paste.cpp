// The stroke-font paste: its fields, the text's block placed by the
// placement code, and the material of the list it makes.

#include <cmath>
#include <cstring>
#include <vector>

#include "common/draw/gdip_text.h"
#include "common/text/colour.h"
#include "common/text/tokenizer.h"
#include "scene/text/stroke_list_store.h"

namespace {

constexpr int kFieldsStart = 9;  // after "[tobfont="
constexpr int kMaxText = 2400;
constexpr double kPasteAmbient = 5.0;

}  // namespace

int StrokeListStore::AddStrokeText3D(const char* paste, char* /*buffer*/, double transparency) {
  static const TokSeps seps(":", "\t", ",");
  // A text shorter than the tag, or null, starts at -1, the position that stands for used-up text.
  int pos = paste != nullptr && ::strnlen(paste, kFieldsStart) == kFieldsStart ? kFieldsStart : -1;
  int len = 0;
  // Each read moves pos to the next field, so the calls must keep the order of the fields in the
  // paste.
  const int placement = tok_next_int(paste, &pos, &len, seps, nullptr, 0, 0);
  std::vector<char> text(kMaxText + 1, '\0');
  tok_next_string(paste, &pos, &len, seps, text.data(), kMaxText + 1, "");
  const double h = tok_next_double(paste, &pos, &len, seps, nullptr, 0, 90.0);
  // Defaults may build on fields already read: with h = 50 a missing width becomes 50 and a
  // missing line gap 10.
  const double w = tok_next_double(paste, &pos, &len, seps, nullptr, 0, std::fabs(h));
  const double gap = tok_next_double(paste, &pos, &len, seps, nullptr, 0, 0.0);
  const double line_gap = tok_next_double(paste, &pos, &len, seps, nullptr, 0, h * 0.2);
  const double direction = tok_next_double(paste, &pos, &len, seps, nullptr, 0, 1.0);
  const int line_width = tok_next_int(paste, &pos, &len, seps, nullptr, 0, 1);
  const int colour = tok_next_rgb(paste, &pos, &len, seps, nullptr, 0, 0);
  ScenePoint position{}, angles{}, leader_point{};
  for (double* v : {&position.x, &position.y, &position.z, &angles.x, &angles.y, &angles.z})
    *v = tok_next_double(paste, &pos, &len, seps, nullptr, 0, 0.0);
  const int leader = tok_next_int(paste, &pos, &len, seps, nullptr, 0, 0);
  for (double* v : {&leader_point.x, &leader_point.y, &leader_point.z})
    *v = tok_next_double(paste, &pos, &len, seps, nullptr, 0, 0.0);
  const double ratio = tok_next_double(paste, &pos, &len, seps, nullptr, 0, 0.9);
  const double list_transparency = tok_next_double(paste, &pos, &len, seps, nullptr, 0, transparency);

  const double height = std::fabs(h);
  const double width = std::fabs(w);
  // Leaves before the store is touched, so a refused paste adds no list.
  if (text[0] == '\0' || height < 1 || width < 1) return 1;

  int longest = 0;
  int lines = 0;
  // Called with a null first argument for the two counts it gives back, the longest line and the
  // number of lines, which size the block below.
  gdip_draw_text_lines(nullptr, text.data(), 0, 0, height, 0, "", -1, line_gap, &longest, &lines, 0, 0, 0, nullptr,
                       0);
  // A unit of longest is half a character width, matching the c / 2 that single bytes advance in
  // AddStrokeTextLines: 6 units of width 20 without a gap make 60.
  const double text_width = longest * width / 2 + gap * (longest - 1);
  const double text_height = height * lines + line_gap * (lines - 1);
  // The low two bits of placement choose the horizontal anchor: 1 centres the block on the
  // position, 2 ends it there, and other values start it there.
  const double start_x = (placement & 3) == 1 ? -text_width / 2 : (placement & 3) == 2 ? -text_width : 0.0;
  double start_y = 0.0;
  // Bits 4 and 8 choose the vertical anchor. For height 10, two lines, line gap 2 and direction 1
  // the block is 22 high: 0 starts at 12 and puts its bottom on the position, 4 starts at 1 and
  // centres it, 8 starts at -10 and puts its top there.
  switch (placement & 12) {
    case 0: start_y = direction >= 0 ? text_height - height : 0.0; break;
    case 4: start_y = direction >= 0 ? text_height / 2 - height : -text_height / 2; break;
    case 8: start_y = direction >= 0 ? -height : -text_height; break;
    default: break;
  }
  // Runs from the leader point to the text's position, both in final coordinates, because the
  // layout appends them without turning or moving them.
  const ScenePoint leader_segment[2] = {leader_point, position};
  // The line step carries the direction's sign: the layout subtracts it from the pen, so a
  // negative direction stacks later lines upward.
  const int index = AddStrokeTextLines(text.data(), ratio, start_x, start_y, 0, h, w, gap,
                                       (height + line_gap) * direction, position.x, position.y, position.z,
                                       angles.x, angles.y, angles.z, leader, leader_segment);
  // Looked up by index only now, since the layout may have grown the store and moved its lists.
  StrokeList& made = list(index);
  // A width of 1 or less leaves the list's own width as it is.
  if (line_width > 1) made.width = line_width;
  made.colour = colour;
  made.ambient = kPasteAmbient;
  made.transparency = list_transparency;
  return 0;
}
