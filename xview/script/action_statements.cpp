// "jimaku", "hit" and "eye": screen texts and the actions a script
// schedules.
#include <cstdio>
#include <string>

#include "common/text/number_text.h"
#include "xview/core/xview.h"
#include "xview/script/script_statements.h"

namespace script {

namespace {

constexpr int kHitTextLimit = 2398;

void ScheduleNow(XView& view, const std::string& action) {
  view.ScheduleAction(action.c_str(), view.GetNow(), 0);
  view.StartAnimationTimer();
}

}  // namespace

double RunJimaku(Statement& statement) {
  statement.view.ShowScreenText(std::string(statement.fields.Rest()).c_str());
  return statement.offset;
}

double RunHit(Statement& statement) {
  XView& view = statement.view;
  if (view.actions_off != 0) return statement.offset;
  const std::string text = statement.fields.Text(kHitTextLimit);
  char delay[64];
  num_to_text(statement.fields.Double(0), 1, delay);
  if (statement.fields.Refused()) return statement.offset;
  ScheduleNow(view, "H;0;0;" + text + ";" + delay + ";");
  return statement.offset;
}

double RunEye(Statement& statement) {
  XView& view = statement.view;
  if (view.actions_off != 0) return statement.offset;
  StatementFields& fields = statement.fields;
  Condition condition;
  fields.ConditionField(&condition, statement.context);
  const int number = fields.Int();
  const double seconds = fields.Double(0);
  const double link = fields.Double(-1);
  if (fields.Refused()) return statement.offset;
  if (number == -1) {
    view.EyeOut();
    return statement.offset;
  }
  for (int i = 1; i < view.trunk_count; ++i) {
    XTrunk* trunk = view.GetTrunk(i);
    if (trunk == nullptr || trunk->MatchConditions(&condition.list) == 0) continue;
    if (trunk->ResolveItemSelector(&condition.list) == -1) continue;
    char action[128];
    std::snprintf(action, sizeof action, "C;%d;%d;;0;%f;%f", i, 0, seconds, link);
    ScheduleNow(view, action);
    break;
  }
  return statement.offset;
}

}  // namespace script
