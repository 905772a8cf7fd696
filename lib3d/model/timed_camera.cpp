// The eased camera moves, the fit-and-move and the turntable.
#include "lib3d/math/o3du_math_camera.h"
#include "lib3d/model/o3du_modelar.h"
#include "lib3d/model/timed_loop.h"
#include "lib3d/model/timed_messages.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"

#include <cstdint>
#include <cstdlib>
#include <type_traits>

namespace {

// The window system's numbers for a click in the non-client area, the
// close box's hit code and the Cancel command.
constexpr platform::Message kNonClientLeftDown = 0x00A1;
constexpr platform::WParam kHitClose = 20;
constexpr platform::WParam kCancelCommand = 2;

// Recognises the two messages that stop a running move. A Cancel command counts only with l equal
// to zero; with another l it is delivered like an ordinary message.
bool is_cancel(const platform::PostedMessage& m) {
  return (m.message == platform::wm::command && m.w == kCancelCommand && m.l == 0) ||
         (m.message == kNonClientLeftDown && m.w == kHitClose);
}

OfuVector3 eased(const OfuVector3& from, const OfuVector3& to, double f) {
  return OfuVector3(from.x + f * (to.x - from.x), from.y + f * (to.y - from.y), from.z + f * (to.z - from.z));
}

// Runs frame(fraction done, eased) until T has passed (then finish()), a
// cancel or a cleared flag. The axonometric form notices the end only at a
// frame time at least 10 ms after the last frame.
template <class FRAME, class FINISH>
void eased_loop(double duration, int& running, bool endAfterThrottle, FRAME frame, FINISH finish) {
  // A zero duration returns without calling finish, so the camera stays where it is. This also
  // keeps the division below from meeting zero.
  if (duration == 0) return;
  const std::uint32_t start = O3duMilliseconds();
  std::int64_t last = 0;
  for (;;) {
    // Handles at most one message per pass, before the clock is read. A cancel leaves the camera
    // at the last frame shown, since finish is skipped.
    if (O3duPumpOne(running) == O3duMessageTurn::cancelled) return;
    // Delivering a message can run code that clears the flag, so it is tested again after the
    // pump. It must therefore be nonzero on entry, or the move ends before its first frame.
    if (running == 0) return;
    const std::int64_t elapsed = static_cast<std::uint32_t>(O3duMilliseconds() - start);
    // The perspective form ends at the first look past the duration. With a duration of 1000 and a
    // frame at 995, a look at 1003 finishes here, while the axonometric form sleeps first and
    // finishes at a later look.
    if (!endAfterThrottle && elapsed >= duration) return finish();
    if (std::llabs(last - elapsed) < 10) {
      O3duSleep(10);
      last = elapsed;
      continue;
    }
    if (endAfterThrottle && elapsed >= duration) return finish();
    last = elapsed;
    // The square of the remaining share makes the move start fast and slow down towards its end.
    // At 250 of 1000 ms left is 0.75 and the eased fraction 0.4375; at 500 ms it is already 0.75.
    const double left = (duration - static_cast<double>(elapsed)) / duration;
    frame(1.0 - left * left);
  }
}

// These overloads, with get_camera and linear_move below, let the templates serve both camera
// types; the type picks the setter.
void set_camera(CO3duModelar* model, const _R3idCamera& camera) { model->SetCamera(camera); }
void set_camera(CO3duModelar* model, const _R3idAxoCamera& camera) { model->SetAxoCamera(camera); }

// The perspective move is eased in eye and target; the axonometric one in
// its window as well, and notices its end after the frame throttle.
template <class CAMERA>
void eased_move(CO3duModelar* model, const CAMERA& from, const CAMERA& to, double milliseconds,
                platform::gl::DeviceContext* dc, int& running, const O3duFrameShown& shown) {
  // Settled at compile time: the camera type decides both whether width and height are blended and
  // how eased_loop notices its end. When the time is up the exact end camera is set but not drawn,
  // so the caller's next draw shows it.
  constexpr bool axonometric = std::is_same_v<CAMERA, _R3idAxoCamera>;
  eased_loop(
      milliseconds, running, axonometric,
      [&](double f) {
        CAMERA camera = from;
        camera.eye = eased(from.eye, to.eye, f);
        camera.target = eased(from.target, to.target, f);
        if constexpr (axonometric) {
          camera.width = from.width + f * (to.width - from.width);
          camera.height = from.height + f * (to.height - from.height);
        }
        set_camera(model, camera);
        model->DrawModel(dc);
        if (shown) shown();
      },
      [&] { set_camera(model, to); });
}

void get_camera(CO3duModelar* model, _R3idCamera& camera) { model->GetCamera(camera); }
void get_camera(CO3duModelar* model, _R3idAxoCamera& camera) { model->GetAxoCamera(camera); }

// The move called here returns at once when the model's camera mode does not match the camera
// type.
void linear_move(CO3duModelar* model, const _R3idCamera& from, const _R3idCamera& to, double ms,
                 platform::gl::DeviceContext* dc) {
  model->AnimationCamera(from, to, ms, dc);
}
void linear_move(CO3duModelar* model, const _R3idAxoCamera& from, const _R3idAxoCamera& to, double ms,
                 platform::gl::DeviceContext* dc) {
  model->AnimationAxoCamera(from, to, ms, dc);
}

// The camera moved bodily so that it looks at c.
template <class CAMERA>
CAMERA look_at(CAMERA camera, const OfuVector3& c) {
  // Shifts the eye by the vector from the old target to c, keeping direction and distance. Eye (0,
  // 0, 10) with target (0, 0, 0) and c (5, 0, 0) gives eye (5, 0, 10). The target must be replaced
  // after this, because its old value is needed here.
  camera.eye = OfuVector3(camera.eye.x + c.x - camera.target.x, camera.eye.y + c.y - camera.target.y,
                          camera.eye.z + c.z - camera.target.z);
  camera.target = c;
  return camera;
}

// Fits the view from the working camera, then moves there from start and
// draws the end.
template <class CAMERA>
void fit_and_move(CO3duModelar* model, int filter, platform::gl::DeviceContext* dc, int milliseconds,
                  const CAMERA& start, const CAMERA& work) {
  // The fit works on the model's own camera, so the working camera is set first and the fitted one
  // read back. The move then begins again from start.
  set_camera(model, work);
  model->SetCameraForAllView_Hi(filter);
  CAMERA fitted = work;
  get_camera(model, fitted);
  linear_move(model, start, fitted, milliseconds, dc);
  // The linear move stops short of its end point, so the fitted camera is set and drawn here; this
  // also gives the final view when the move drew no frame.
  set_camera(model, fitted);
  model->DrawModel(dc);
}

}  // namespace

O3duMessageTurn O3duPumpOne(int& running) {
  platform::PostedMessage m;
  if (!platform::take_posted_message(m)) return O3duMessageTurn::none;
  const bool cancel = is_cancel(m);
  // The flag is cleared before delivery, so code run by the message already finds the move
  // stopped. The message is delivered even when it cancels, and thus keeps its normal effect.
  if (cancel) running = 0;
  platform::send_message(m.window, m.message, m.w, m.l);
  return cancel ? O3duMessageTurn::cancelled : O3duMessageTurn::passed_on;
}

void CO3duMathCamera::AnimationCamera_Sec2(CO3duModelar* model, _R3idCamera from, _R3idCamera to,
                                           double milliseconds, platform::gl::DeviceContext* dc, int& running,
                                           const O3duFrameShown& shown) {
  eased_move(model, from, to, milliseconds, dc, running, shown);
}

void CO3duMathCamera::AnimationCamera_Sec2(CO3duModelar* model, _R3idAxoCamera from, _R3idAxoCamera to,
                                           double milliseconds, platform::gl::DeviceContext* dc, int& running) {
  eased_move(model, from, to, milliseconds, dc, running, {});
}

void CO3duMathCamera::AnimationCamera_Sec(CO3duModelar* model, _R3idCamera from, _R3idCamera to,
                                          double milliseconds, platform::gl::DeviceContext* dc) {
  // No caller can reach this flag, so a move started here ends early only through a cancel
  // message.
  int running = 1;
  AnimationCamera_Sec2(model, from, to, milliseconds, dc, running);
}

void CO3duMathCamera::ModelarAllmodelView(CO3duModelar* model, int filter, platform::gl::DeviceContext* dc,
                                          int milliseconds) {
  OfuVector3 c;
  model->GetCenterPoint(c, filter);
  if (model->GetCameraMode() != 0) {
    _R3idAxoCamera start;
    model->GetAxoCamera(start);
    fit_and_move(model, filter, dc, milliseconds, start, look_at(start, c));
  } else {
    _R3idCamera start;
    model->GetCamera(start);
    fit_and_move(model, filter, dc, milliseconds, start, look_at(start, c));
  }
}

void CO3duMathCamera::ModelarAllmodelView_vp(CO3duModelar* model, int filter, platform::gl::DeviceContext* dc,
                                             int milliseconds, OfuVector3 direction) {
  OfuVector3 c;
  model->GetCenterPoint(c, filter);
  _R3idCamera start;
  model->GetCamera(start);
  _R3idCamera work = start;
  work.target = c;
  // The eye goes back from the centre by direction, so the view runs along that vector. Its length
  // is just the starting distance for the fit; a zero vector would put eye and target on the same
  // point.
  work.eye = OfuVector3(c.x - direction.x, c.y - direction.y, c.z - direction.z);
  fit_and_move(model, filter, dc, milliseconds, start, work);
}

int CO3duMathCamera::RoundAnimationStart(CO3duModelar& model, int& running, platform::gl::DeviceContext* windowDC,
                                         int period) {
  if (period <= 0) return 1;
  // A call while the flag is set acts as a stop switch: it clears the flag and returns 0, and a
  // loop still running on the same flag then leaves and returns 1.
  if (running != 0) {
    running = 0;
    return 0;
  }
  running = 1;
  // Degrees per millisecond for one full turn in period: 36000 gives 0.01, so a frame that took 20
  // ms turns the next one by 0.2 degrees.
  const double step = 360.0 / period;
  std::uint32_t previous = 0;
  while (running > 0) {
    const O3duMessageTurn turn = O3duPumpOne(running);
    if (turn == O3duMessageTurn::cancelled) return 0;
    // Draws only when no message was waiting, so queued input is handled ahead of the next frame.
    // The first frame turns by nothing, as previous starts at zero.
    if (turn == O3duMessageTurn::none) {
      // Each frame turns by the time the last one took.
      const std::uint32_t t = O3duMilliseconds();
      model.RoundDolly(0, previous * step);
      model.DrawModel(windowDC);
      previous = O3duMilliseconds() - t;
    }
    O3duSleep(0);
  }
  return 1;
}
