// "chdisp" and "chcol": display switches and colours of selected trunks.
#include <string>

#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "xview/core/xview.h"
#include "xview/script/script_statements.h"

namespace script {

namespace {

// All material parts but opacity, so that a colour change leaves an item's opacity alone in the
// bridge.
constexpr int kItemMaterialWithoutOpacity = kMaterialAll & ~kMaterialOpacity;

struct Rgb {
  double red = 0, green = 0, blue = 0;
};

// False when a part is not a finite number.
bool ReadColour(const std::string& field, Rgb* colour) {
  // The dot separates the parts here, so "255.128.0" reads as 255, 128 and 0, and a part cannot
  // carry decimals. A missing part is 0. The refusal belongs to this inner reader and does not
  // reach the statement's own fields, hence the returned bool.
  static const TokSeps dot{"."};
  StatementFields parts(field, dot);
  colour->red = parts.Double();
  colour->green = parts.Double();
  colour->blue = parts.Double();
  return !parts.Refused();
}

// True when the item took the colour.
bool Recolour(XLeaves& item, const Rgb& colour) {
  MaterialColor& own = item.record().colour;
  if (own.red == colour.red && own.green == colour.green && own.blue == colour.blue) return false;
  item.EnsureFaces();  // they keep the colour they were built with
  own.red = colour.red;
  own.green = colour.green;
  own.blue = colour.blue;
  // The packed colour is derived from the three parts, so it is rebuilt once all of them are set.
  item.record().RebuildPackedColour();
  return true;
}

}  // namespace

// The condition is parsed with an empty context, so it cannot refer to the trunk or item that runs
// the script. Trunks already at the wanted display value are skipped, and the redraw comes once,
// after the loop, even when nothing matched.
double RunChdisp(Statement& statement) {
  XView& view = statement.view;
  Condition condition;
  statement.fields.ConditionField(&condition, ScriptContext{});
  const int value = statement.fields.Int();
  const int mode = statement.fields.Int();
  for (int i = 1; i < view.trunk_count; ++i) {
    XTrunk* trunk = view.GetTrunk(i);
    if (trunk == nullptr || trunk->display == value) continue;
    if (trunk->MatchConditions(&condition.list) == 0 || trunk->ResolveItemSelector(&condition.list) == -1) continue;
    trunk->SetVisible(value, mode == 1 ? 1 : 0);
  }
  view.Redraw(0);
  return statement.offset;
}

double RunChcol(Statement& statement) {
  XView& view = statement.view;
  Condition condition;
  statement.fields.ConditionField(&condition, statement.context);
  // Without a colour field the statement ends here; otherwise the missing parts would read as 0
  // and paint the items black.
  if (statement.fields.AtEnd()) return statement.offset;
  Rgb colour;
  if (!ReadColour(statement.fields.Text(), &colour)) return statement.offset;
  // A missing redraw field gives -1, which means no redraw; 0 and above are passed on to Redraw.
  const int redraw = statement.fields.Int(-1);
  for (int i = 1; i < view.trunk_count; ++i) {
    XTrunk* trunk = view.GetTrunk(i);
    // Trunks whose display is 0 are left out, so they keep their old colour.
    if (trunk == nullptr || trunk->display == 0 || trunk->MatchConditions(&condition.list) == 0) continue;
    const int selector = trunk->ResolveItemSelector(&condition.list);
    ForEachSelectedItem(*trunk, selector, [&](XLeaves* item) {
      if (!Recolour(*item, colour)) return;
      // Selector 0 is the head item, whose colour is applied through the trunk by number. Any
      // other item updates its own faces and, if there is a bridge, its material there.
      if (selector == 0) {
        view.ApplyTrunkColor(trunk->number);
        return;
      }
      item->ApplyColourToFaces();
      if (view.bridge) view.bridge->ApplyItemMaterial(item, nullptr, kItemMaterialWithoutOpacity);
    });
  }
  if (redraw >= 0) view.Redraw(redraw);
  return statement.offset;
}

}  // namespace script
