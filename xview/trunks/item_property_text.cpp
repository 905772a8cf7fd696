// The value text of one row of an item's property list (rows 0-39 follow
// the columns of the item line), as conditions and scripts read it.
#include <initializer_list>
#include <string>

#include "scene/tree/xleaves.h"
#include "scene/lines/line_builder.h"
#include "scene/lines/shared_columns.h"
#include "scene/record/cobjecta.h"
#include "xview/core/xview.h"

namespace {

// One past the last row. Only row 39 has no case of its own below 40, so raising this sends new
// rows to the shadow text until they get a case.
constexpr int kPropertyRows = 40;

std::string number(double value) {
  std::string text;
  append_number(text, value);
  return text;
}

// The first value, then ";" and the members when one of them is not 0.
std::string with_members(double first, std::initializer_list<double> members) {
  // One non-zero member writes them all, zeros included, so a reader can tell them apart by
  // position: first value 5 with members 0 and 2 gives three fields, 5, 0 and 2, while members 0
  // and 0 leave just the 5.
  std::string text = number(first);
  bool any = false;
  for (double m : members) any = any || m != 0;
  if (any)
    for (double m : members) text += ";" + number(m);
  return text;
}

// Building a std::string from a null pointer is undefined, so an unset text becomes an empty one
// here.
std::string text_of(const char* text) { return text != nullptr ? text : ""; }

// Empty while the switch is 0, whatever the two values hold; the second value is written only when
// it differs from the first.
std::string thickness_row(const COBJECTA& r) {
  if (r.thickness_switch == 0) return {};
  std::string text = number(r.thickness[0]);
  if (r.thickness[1] != r.thickness[0]) text += ";" + number(r.thickness[1]);
  return text;
}

}  // namespace

std::string XView::ShapePropertyText(XLeaves* item, int row) {
  if (item == nullptr || row < 0 || row >= kPropertyRows) return {};
  COBJECTA& r = item->record();
  // Five groups of three values share these rows. Row 8 gives group (8 - 1) / 3 = 2 and axis (8 -
  // 1) % 3 = 1, so base_position[1]. The order of the groups is therefore the order of the rows.
  if (row >= 1 && row <= 15) {
    const double* groups[] = {r.position, r.rotation, r.base_position, r.base_rotation, r.sizes};
    return number(groups[(row - 1) / 3][(row - 1) % 3]);
  }
  const MaterialColor& c = r.colour;
  switch (row) {
    case 0: return ShapeKeyword(r.kind);
    case 16: {
      const double* w = r.wtop_extras;
      return with_members(r.wtop, {w[0], w[1], w[2], w[3]});
    }
    case 17: return with_members(r.dtop, {r.dtop_extras[0], r.dtop_extras[1], r.dtop_extras[2]});
    case 18: return number(r.div);
    case 19: return with_members(r.domebtm, {r.btmangle});
    case 20: return with_members(r.dometop, {r.topangle});
    case 21: return number(r.dispmode);
    case 22: return number(c.red);
    case 23: return number(c.green);
    case 24: return number(c.blue);
    case 25: return number(c.ambient);
    case 26: return number(c.diffuse);
    case 27: return number(c.specular);
    case 28: return number(c.trans);
    case 29: return text_of(r.name);
    case 30: return text_of(r.elder_name);
    case 31: return text_of(r.FormatPasteList());
    case 32: return fix_text(r);
    case 33: return text_of(r.poldat);
    case 34: return text_of(r.limit);
    case 35: return text_of(r.action);
    case 36: return camera_text(r);
    case 37: return text_of(r.comment);
    case 38: return thickness_row(r);
    default: return shadow_text(r);
  }
}
