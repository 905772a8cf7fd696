#pragma once
// The camera state a view keeps beside its camera record: the running
// flight, the stereo factor and the marker trunk that follows the eye.

#include <cstdint>

#include "common/geometry/scene_point.h"
#include "platform/clock.h"

struct CameraFlight {
  std::int32_t on = 0;
  platform::LocalTime start{};
  double duration_ms = 0;
  double curve = 0;  // 0 ease-out, 1 linear, 2 ease-in
  ScenePoint start_eye{0, 0, 0}, start_look{0, 0, 0};
  double start_lens = 55;
  ScenePoint target_eye{0, 0, 0}, target_look{0, 0, 0};
  double target_lens = 55;
  std::int32_t first_tick = 0;  // 1 started by FlyTo, 2 towards a camera item, 0 stepping, -2 done
  std::int32_t target_trunk = -1;
  std::int32_t hidden_trunk = -1;
  std::int32_t hidden_display = -1;
  std::int32_t relink = 0;  // the eye was linked when the flight began
  std::int32_t saved_navigation_mode = 0;
};

// Per axis: the eye origin, the scale (0: axis not followed) and the
// marker's origin.
// The marker trunk itself is the view's view-linked trunk.
struct EyeMarker {
  double eye_origin[3] = {};
  double scale[3] = {};
  double marker_origin[3] = {};
  double heading_factor = 0;
  double pitch_factor = 0;
};

// A fit asked for before the window had a size knows no aspect; it is
// made again when the window gets its size, unless the camera has moved
// from where the fit put it.
struct PendingFit {
  bool awaits_size = false;
  ScenePoint eye{0, 0, 0};
  ScenePoint look_at{0, 0, 0};
};

struct CameraState {
  CameraFlight flight;
  double stereo_factor = 1.0;
  EyeMarker eye_marker;
  PendingFit pending_fit;
};
