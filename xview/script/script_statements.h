#pragma once
// The statements of the command script interpreter. Each reads its fields
// and returns the time offset (seconds from now) for the next statement.

#include "scene/tree/xtrunk.h"
#include "xview/script/script_fields.h"

class XLeaves;
class XView;

namespace script {

struct Statement {
  XView& view;
  StatementFields& fields;
  const ScriptContext& context;
  double offset;
};

double RunChdisp(Statement& statement);
double RunChcol(Statement& statement);
double RunChpara(Statement& statement);
double RunMkitem(Statement& statement);
double RunPopview(Statement& statement);
double RunChcpos(Statement& statement);
double RunEyepos(Statement& statement);
double RunHit(Statement& statement);
double RunEye(Statement& statement);
double RunJimaku(Statement& statement);
double RunPose(Statement& statement);
double RunStage(Statement& statement);

// The items an item selector gives within a trunk: -1 none, n that item,
// minus the item count every item but the head.
template <typename Visit>
void ForEachSelectedItem(const XTrunk& trunk, int selector, Visit&& visit) {
  if (selector >= 0) {
    if (selector < trunk.item_count()) visit(trunk.item(selector));
    return;
  }
  if (selector == -1) return;
  for (int i = 1; i < trunk.item_count(); ++i) visit(trunk.item(i));
}


}  // namespace script
