/*
 * Plays straight-line camera moves at constant speed: run_timed turns elapsed time into a
 * fraction, and each move blends its two cameras by it, sets the result and draws. The calls block
 * until the time is up, and a caller that needs the exact end view must set and draw it
 * afterwards.
 */
#include "lib3d/model/o3du_modelar.h"

#include "lib3d/model/timed_loop.h"

#include <cstdint>
#include <cstdlib>

namespace {

OfuVector3 lerp(const OfuVector3& a, const OfuVector3& b, double f) {
  return OfuVector3(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z));
}

// Runs frame(f) for the fractions of the elapsed time, at most one frame per
// 10 ms, until the duration has passed (no frame at f = 1).
template <class FRAME>
void run_timed(double duration, FRAME frame) {
  const std::uint32_t start = O3duMilliseconds();
  std::int32_t last = 0;
  for (;;) {
    const std::int32_t elapsed = static_cast<std::int32_t>(O3duMilliseconds() - start);
    // Tested before the division below, so a duration of zero or less returns at once without a
    // frame.
    if (elapsed >= duration) return;
    if (std::abs(last - elapsed) < 10) {
      O3duSleep(10);
      last = elapsed;
      continue;
    }
    last = elapsed;
    frame(elapsed / duration);
  }
}

}  // namespace

void CO3duModelar::AnimationCamera(_R3idCamera from, _R3idCamera to, double milliseconds, O3duDC dc) {
  if (GetCameraMode() != 0) return;
  run_timed(milliseconds, [&](double f) {
    _R3idCamera camera = from;
    camera.eye = lerp(from.eye, to.eye, f);
    camera.target = lerp(from.target, to.target, f);
    SetCamera(camera);
    DrawModel(dc);
  });
}

void CO3duModelar::AnimationAxoCamera(_R3idAxoCamera from, _R3idAxoCamera to, double milliseconds, O3duDC dc) {
  if (GetCameraMode() != 1) return;
  run_timed(milliseconds, [&](double f) {
    _R3idAxoCamera camera = from;
    camera.eye = lerp(from.eye, to.eye, f);
    camera.target = lerp(from.target, to.target, f);
    // The view window is blended too, so the scale changes along with the position: width 100 to
    // 200 is 150 halfway.
    camera.width = from.width + f * (to.width - from.width);
    camera.height = from.height + f * (to.height - from.height);
    SetAxoCamera(camera);
    DrawModel(dc);
  });
}
