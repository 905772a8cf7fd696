// "popview", "chcpos" and "eyepos": camera flights of a script.
#include <cmath>

#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "scene/tree/xleaves.h"
#include "xview/core/xview.h"
#include "xview/script/script_statements.h"

namespace script {

namespace {

// Offsets closer than this would leave no direction to look along.
constexpr double kSameOffset = 0.001;
constexpr double kLookDrop = 1000.0;
constexpr double kNegligible = 1e-11;

// A negative time stands for the view's own flight time; 0 is kept as given.
double FlightSeconds(const XView& view, double seconds) { return seconds < 0 ? view.flight_time : seconds; }

void DropNegligible(ScenePoint* p) {
  for (double* c : {&p->x, &p->y, &p->z})
    if (std::fabs(*c) < kNegligible) *c = 0;
}

// Each Double call moves on to the next field, so the three reads must stay in the order x, y, z.
// A missing coordinate falls back to its own default, independently of the other two.
ScenePoint ReadPoint(StatementFields& fields, const ScenePoint& defaults) {
  ScenePoint p;
  p.x = fields.Double(defaults.x);
  p.y = fields.Double(defaults.y);
  p.z = fields.Double(defaults.z);
  return p;
}

ScenePoint Add(const ScenePoint& a, const ScenePoint& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// The item an eyepos statement places the camera by: the one the selector
// names, or the first after the head item for "every item".
XLeaves* PlacingItem(const XTrunk& trunk, int selector) {
  // Selector 0 gives the head item and any selector below -1 gives item 1. The result is null for
  // -1 or for an index past the trunk's items, for example item 1 of a trunk that has just its
  // head.
  if (selector == -1) return nullptr;
  const int index = selector >= 0 ? selector : 1;
  return index < trunk.item_count() ? trunk.item(index) : nullptr;
}

}  // namespace

// Flies with the eye and look point stored as the start of the camera's flight; the script gives
// time, lens and curve. The flight time is added to the offset, so the next statement counts from
// its end: offset 2 with 1.5 seconds returns 3.5. The other two camera statements return the
// offset unchanged.
double RunPopview(Statement& statement) {
  XView& view = statement.view;
  if (view.projection == nullptr) return statement.offset;
  const double seconds = FlightSeconds(view, statement.fields.Double(0));
  // This is a copy, so the eye pointer handed to FlyTo does not point into the view's own flight
  // record.
  const CameraFlight from = view.camera.flight;
  double lens = statement.fields.Double(view.projection->lens);
  // A negative lens takes the flight's start lens, while a missing one has already taken the
  // current projection's lens.
  if (lens < 0) lens = from.start_lens;
  const double curve = statement.fields.Double(0);
  if (statement.fields.Refused()) return statement.offset;
  view.FlyTo(from.start_look, 0, &from.start_eye, seconds, lens, curve, 0);
  return statement.offset + seconds;
}

double RunChcpos(Statement& statement) {
  XView& view = statement.view;
  if (view.projection == nullptr) return statement.offset;
  StatementFields& fields = statement.fields;
  const ScenePoint eye = ReadPoint(fields, view.projection->eye);
  const ScenePoint look = ReadPoint(fields, view.projection->look_at);
  const double seconds = FlightSeconds(view, fields.Double(0));
  const double lens = fields.Double(view.projection->lens);
  const double curve = fields.Double(0);
  if (fields.Refused()) return statement.offset;
  view.FlyTo(look, 0, &eye, seconds, lens, curve, 0);
  return statement.offset;
}

double RunEyepos(Statement& statement) {
  XView& view = statement.view;
  StatementFields& fields = statement.fields;
  Condition condition;
  fields.ConditionField(&condition, statement.context);
  ScenePoint eye = ReadPoint(fields, {0, 0, 0});
  // A missing time takes the view's flight time here, where popview and chcpos take it for a
  // negative time and default to 0.
  const double seconds = fields.Double(view.flight_time);
  ScenePoint look = ReadPoint(fields, {0, 0, 0});
  const double curve = fields.Double(0);
  if (fields.Refused()) return statement.offset;
  // With eye and look both left out, the look offset becomes (0, -1000, 0), so the camera looks
  // along negative y instead of having no direction.
  if (vec3_distance(eye, look) < kSameOffset) look.y -= kLookDrop;
  DropNegligible(&eye);
  DropNegligible(&look);
  for (int i = 1; i < view.trunk_count; ++i) {
    XTrunk* trunk = view.GetTrunk(i);
    if (trunk == nullptr || trunk->MatchConditions(&condition.list) == 0) continue;
    XLeaves* item = PlacingItem(*trunk, trunk->ResolveItemSelector(&condition.list));
    if (item == nullptr) continue;
    ScenePoint origin{0, 0, 0};
    // The item's local origin taken through its world matrix is its place in the scene. The eye
    // and look offsets are then added to it along the scene axes, so a turned item does not turn
    // them.
    mat4_transform_point(&origin, ScenePoint{0, 0, 0}, item->world);
    const ScenePoint target_eye = Add(origin, eye);
    view.FlyTo(Add(origin, look), 0, &target_eye, seconds, 0, curve, 0);
    break;
  }
  return statement.offset;
}

}  // namespace script
