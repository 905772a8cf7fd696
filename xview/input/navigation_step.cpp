// One navigation gesture (a drag step, a wheel step or an arrow key) as
// camera motions, chosen by the navigation mode and the Shift and Ctrl keys.
#include "platform/input_state.h"
#include "platform/window/messages.h"
#include "xview/core/xview.h"
#include "xview/input/key_codes.h"

namespace {

constexpr double kDollyStep = 0.1;
constexpr double kRecordingDamping = 0.2;
// A fifth of the normal dolly step, the same damping as for the drag and the wheel.
constexpr double kRecordingDollyStep = 0.02;
constexpr double kDragStep = 20.0;
constexpr double kOrbitPerPixel = 0.2;
constexpr double kKeyAngle = 0.1;
constexpr double kKeyWalk = 50.0;

}  // namespace

// Performs the motions but draws nothing; a result of 1 tells the caller to redraw. Either point
// may be null, as for the wheel, and then the drag part is zero. A mode outside 1 to 3 returns 0
// before the keys are looked at.
int XView::NavigationStep(const platform::LParam* previous, const platform::LParam* current, int wheel, int key) {
  double dx = 0, dy = 0;
  if (previous != nullptr && current != nullptr) {
    dx = platform::point_x(*current) - platform::point_x(*previous);
    dy = platform::point_y(*current) - platform::point_y(*previous);
  }
  // Only the sign of the wheel counts: a delta of 360 gives the same single step as 120.
  double h = wheel > 0 ? 1 : (wheel < 0 ? -1 : 0);
  double dolly = kDollyStep;
  if (recording != 0 && recording_paused == 0) {
    // The movie shows the camera moving more slowly than the hand does.
    dx *= kRecordingDamping;
    dy *= kRecordingDamping;
    h *= kRecordingDamping;
    dolly = kRecordingDollyStep;
  }
  const double lens = projection != nullptr && projection->lens > 0 ? projection->lens : default_lens;
  // The longer the lens, the less the head turns per pixel, so the picture moves at a similar
  // pace: a lens of 40 gives 0.1, one of 80 gives 0.05.
  const double head = 4.0 / lens;
  const bool ctrl = platform::key_down(platform::kVkControl);
  const bool shift = platform::key_down(platform::kVkShift);
  // Takes the sign alone, so recording does not slow lens steps. The -1 for a zero wheel is
  // harmless, as the uses below first check h.
  const int lens_step = h > 0 ? 1 : -1;

  int moved = 0;
  auto walk_flat = [&] {
    moved |= WalkSideways(dx, kDragStep);
    moved |= WalkForward(dy, kDragStep, 1);
  };
  auto turn = [&] {
    moved |= TurnHead(dx, head);
    moved |= TiltHead(dy, head);
  };
  switch (navigation_mode) {
    case 1:
      if (ctrl) {
        turn();
      } else if (shift) {
        walk_flat();
      } else {
        moved |= OrbitAzimuth(dx, kOrbitPerPixel);
        moved |= OrbitElevation(dy, kOrbitPerPixel);
      }
      // Ctrl wins over Shift; with Shift alone the wheel does nothing in this mode.
      if (h != 0) {
        if (ctrl) moved |= StepLens(lens_step);
        else if (!shift) moved |= DollyEye(h, dolly);
      }
      break;
    case 2:
    case 3:
      if (ctrl) {
        // Ctrl lends each of modes 2 and 3 the other's plain drag.
        if (navigation_mode == 2) turn();
        else walk_flat();
      } else if (shift) {
        moved |= MoveVertical(dy, kDragStep);
      } else if (navigation_mode == 2) {
        walk_flat();
      } else {
        turn();
      }
      if (h != 0 && ctrl) moved |= StepLens(lens_step);
      break;
    default:
      return 0;
  }

  switch (key) {
    case kVkLeft:
    case kVkRight: {
      const double a = key == kVkLeft ? -1 : 1;
      moved |= navigation_mode == 1 ? OrbitAzimuth(a, kKeyAngle) : TurnHead(a, kKeyAngle);
      break;
    }
    case kVkUp:
    case kVkDown: {
      // Up is -1 for orbiting and tilting, so walking negates it: Up walks forward by +1 times 50.
      const double a = key == kVkUp ? -1 : 1;
      if (navigation_mode == 1) moved |= OrbitElevation(a, kKeyAngle);
      else if (navigation_mode == 2) moved |= WalkForward(-a, kKeyWalk, 1);
      else moved |= TiltHead(a, kKeyAngle);
      break;
    }
    default:
      break;
  }
  return moved != 0 ? 1 : 0;
}
