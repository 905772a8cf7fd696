// "jimaku", "hit" and "eye": screen texts and the actions a script
// schedules.
#include <cstdio>
#include <string>

#include "common/text/number_text.h"
#include "xview/core/xview.h"
#include "xview/script/script_statements.h"

namespace script {

namespace {

// The action is stamped with the present time, so the running offset of the script does not delay
// it. The timer is started after the action is in place.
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
  const std::string text = statement.fields.Text();
  const std::string delay = num_text(statement.fields.Double(0), 1);
  // Double only records a number that is not finite, so the check stands after the last number is
  // read and before anything is scheduled.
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
  // The number -1 ends the eye view and needs no trunk, so the condition, though already read,
  // plays no part in it. Other numbers go on to the search.
  if (number == -1) {
    view.EyeOut();
    return statement.offset;
  }
  // The first trunk that matches the condition and has an item for its selector gets the action;
  // the break keeps later matches from scheduling a second one.
  for (int i = 1; i < view.trunk_count; ++i) {
    XTrunk* trunk = view.GetTrunk(i);
    if (trunk == nullptr || trunk->MatchConditions(&condition.list) == 0) continue;
    if (trunk->ResolveItemSelector(&condition.list) == -1) continue;
    // "%f" of a large time writes hundreds of digits: the text is sized to them.
    const char* format = "C;%d;%d;;0;%f;%f";
    // The first snprintf call measures and the second writes. The size passed to the second is one
    // more than the string's length, because the closing null lands on the string's own
    // terminator.
    std::string action(static_cast<std::size_t>(std::snprintf(nullptr, 0, format, i, 0, seconds, link)), '\0');
    std::snprintf(action.data(), action.size() + 1, format, i, 0, seconds, link);
    ScheduleNow(view, action);
    break;
  }
  return statement.offset;
}

}  // namespace script
