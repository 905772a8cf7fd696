// Camera events: a flight from the current camera to a camera item of a
// trunk, with that trunk hidden while the camera flies, and the flight's
// step at each tick.
#include <algorithm>
#include <string>

#include "common/geometry/scene_matrix.h"
#include "common/rules/condition.h"
#include "common/text/decimal_parse.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/animation/text_fields.h"
#include "xview/core/xview.h"

namespace {

constexpr int kCameraFlags = 3;
constexpr double kDefaultLookDistance = 8000;
constexpr double kMinimumLens = 2;
constexpr double kMaximumLens = 1000;

ScenePoint lerp(const ScenePoint& a, const ScenePoint& b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// The condition's named camera item, else the first camera item from 1; 0
// for none.
int camera_item_of(const XTrunk& trunk, const char* name) {
  // A name that is not found, or that belongs to an item without the camera flag, falls through to
  // the scan. Item 0 is never picked, which leaves 0 free to mean none.
  if (name != nullptr && *name != '\0') {
    const int named = trunk.FindItemByName(name, 1);
    if (named > 0 && trunk.ItemHasFunctionFlag(named, kCameraFlags) != 0) return named;
  }
  for (int i = 1; i < trunk.item_count(); ++i)
    if (trunk.ItemHasFunctionFlag(i, kCameraFlags) != 0) return i;
  return 0;
}

}  // namespace

// Sets up the flight only; StepCameraFlight moves the camera. The text comes without its kind
// word: trunk, item, condition, delay, duration in seconds, link, lens, curve.
void XView::StartCameraEvent(const ScheduledEvent& event) {
  if (projection == nullptr) return;
  const auto fields = animation::split_fields(event.text);
  const int trunk_index = text_to_int(animation::field_at(fields, 0));
  const int item_index = text_to_int(animation::field_at(fields, 1));
  const XTrunk* acting = GetTrunk(trunk_index);
  CondList conditions;
  cond_list_init(&conditions);
  const std::string condition(animation::field_at(fields, 2));
  cond_parse(&conditions, condition.c_str(), 0, static_cast<int>(condition.size()), trunk_index, item_index,
             acting != nullptr && acting->parent != nullptr ? acting->parent->number : -1);
  int camera_trunk = FindFirstMatchingTrunk(&conditions, std::max(conditions.start_trunk, 0));
  // With no match above trunk 0, the trunk named in the event is searched for a camera itself.
  if (camera_trunk <= 0) camera_trunk = trunk_index;
  XTrunk* trunk = camera_trunk > 0 ? GetTrunk(camera_trunk) : nullptr;
  const int camera_item = trunk != nullptr ? camera_item_of(*trunk, conditions.text) : 0;
  // The list is freed only now because the item lookup above still reads its text.
  cond_list_free(&conditions);
  // Nothing of the flight has been changed yet, so one already under way goes on.
  if (camera_item == 0) return;

  CameraFlight& flight = camera.flight;
  // The former camera trunk's items get back their own look.
  if (XTrunk* former = GetTrunk(flight.target_trunk); former != nullptr && former->head() != nullptr && bridge) {
    bridge->SetDrawMode(former->head()->primitive, 0, former->head()->record().line_width);
    for (int i = 1; i < former->item_count(); ++i) {
      const COBJECTA& own = former->item(i)->record();
      bridge->SetDrawMode(former->item(i)->primitive, own.draw_mode, own.line_width);
    }
  }
  const XLeaves& item = *trunk->item(camera_item);
  double distance = item.record().camera_distance;
  if (distance <= 0.1) distance = kDefaultLookDistance;
  flight.target_trunk = camera_trunk;
  flight.start_eye = projection->eye;
  flight.start_look = projection->look_at;
  flight.start_lens = projection->lens;
  const SceneMatrix frame = item.world_no_base();
  // The eye goes to the item's own origin and the look point onto its z axis, at the item's camera
  // distance.
  mat4_transform_point(&flight.target_eye, {0, 0, 0}, frame);
  mat4_transform_point(&flight.target_look, {0, 0, distance}, frame);
  const std::string_view lens = animation::field_at(fields, 6);
  // An empty lens field keeps the present lens; a value of 1 is raised to 2.
  flight.target_lens = std::clamp(lens.empty() ? projection->lens : text_to_double(lens), kMinimumLens, kMaximumLens);
  flight.start = event.due;
  flight.duration_ms = text_to_double(animation::field_at(fields, 4)) * 1000.0;
  flight.curve = text_to_double(animation::field_at(fields, 7));
  // Any value above 0 makes the next step do its one-time setup.
  flight.first_tick = 2;
  flight.on = 1;
  const int link = text_to_int(animation::field_at(fields, 5));
  // With 1 the eye is linked at once; the first step then unlinks it for the flight and the
  // landing links it again. Values other than 1 and -1 leave the link alone.
  if (link == 1) {
    eye_linked_item = trunk->item(camera_item);
    navigation_mode = 3;
  } else if (link == -1) {
    EyeOut();
  }
}

// Clearing the pointer makes a second call do nothing.
void XView::ShowFlightHiddenTrunk() {
  if (actions.hidden_camera_trunk == nullptr) return;
  actions.hidden_camera_trunk->SetVisible(actions.hidden_camera_visible, 0);
  actions.hidden_camera_trunk = nullptr;
}

// Returns 1 while flying, -1 before the start time, and 0 when there is no flight or it has just
// landed.
int XView::StepCameraFlight(const platform::LocalTime& now) {
  CameraFlight& flight = camera.flight;
  if (!trunk_table || flight.on == 0) return 0;
  if (flight.first_tick > 0) {
    flight.first_tick = 0;
    if (XTrunk* trunk = flight.target_trunk > 0 ? GetTrunk(flight.target_trunk) : nullptr) {
      flight.relink = eye_linked_item != nullptr ? 1 : 0;
      if (flight.relink != 0) {
        // Saved ahead of EyeOut, so the landing can put back the mode from before the unlinking.
        flight.saved_navigation_mode = navigation_mode;
        EyeOut();
      }
      // A trunk hidden by an interrupted flight is shown first. If it is the same trunk, its
      // display would otherwise be saved as hidden and stay so after landing.
      ShowFlightHiddenTrunk();
      actions.hidden_camera_trunk = trunk;
      actions.hidden_camera_visible = trunk->display;
      trunk->SetVisible(0, 0);
    }
  }
  double fraction = 0;
  const int phase = InterpolateByTime(now, 0, 1, flight.start, flight.duration_ms, &fraction, flight.curve);
  if (phase < 0) return -1;
  if (phase == 0) {
    // Eye, look point and lens share one eased fraction: at 0.25 a lens going from 50 to 100
    // stands at 62.5.
    SetCamera(lerp(flight.start_eye, flight.target_eye, fraction),
              lerp(flight.start_look, flight.target_look, fraction),
              flight.start_lens + (flight.target_lens - flight.start_lens) * fraction, walk_collision);
    return 1;
  }
  ShowFlightHiddenTrunk();
  if (flight.relink != 0) {
    flight.relink = 0;
    // Needs target_trunk, so it must run before that is reset to -1 below.
    LinkEyeToObject(GetTrunk(flight.target_trunk), nullptr);
    navigation_mode = flight.saved_navigation_mode;
  }
  flight.first_tick = -2;
  flight.on = 0;
  flight.target_trunk = -1;
  // Lands on the exact target, whatever fraction the last step had reached.
  SetCamera(flight.target_eye, flight.target_look, flight.target_lens, walk_collision);
  return 0;
}
