// "pose" and "stage": playing the named pose or stage rows of matching
// trunks from a start time.
#include <string>

#include "scene/tree/pose_row.h"
#include "xview/core/xview.h"
#include "xview/script/script_statements.h"

namespace script {

namespace {

// Empty: the running offset; "+n" or "-n": the offset moved by n; any other
// number: seconds from now.
double StartTime(StatementFields& fields, const std::string& field, double offset) {
  if (field.empty()) return offset;
  if (field[0] == '+' || field[0] == '-') return offset + fields.Number(field);
  return fields.Number(field);
}

double PlayRows(Statement& statement, int kind) {
  XView& view = statement.view;
  StatementFields& fields = statement.fields;
  Condition condition;
  fields.ConditionField(&condition, statement.context);
  const std::string name = fields.Text();
  const double start = StartTime(fields, fields.Text(), statement.offset);
  const double duration = fields.Double(0);
  const double second = fields.Double(-1);
  if (fields.Refused()) return statement.offset;
  double end = 0;
  bool played = false;
  for (int i = 1; i < view.trunk_count; ++i) {
    XTrunk* trunk = view.GetTrunk(i);
    if (trunk == nullptr || trunk->MatchConditions(&condition.list) == 0) continue;
    end = trunk->PlayPoseRowByName(name.c_str(), start, duration, kind, second);
    played = true;
  }
  // The rows play through the tick; a script run outside it starts the timer.
  if (played) view.StartAnimationTimer();
  return end;
}

}  // namespace

double RunPose(Statement& statement) { return PlayRows(statement, kPoseKind); }
double RunStage(Statement& statement) { return PlayRows(statement, kStageKind); }

}  // namespace script
