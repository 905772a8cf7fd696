// The timed camera moves on a manual clock: every wait and every frame
// moves the clock, and messages posted from a frame reach their window
// through the moves' own loop.
#include "lib3d/math/o3du_math_camera.h"
#include "platform/clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "tests/lib3d/gl_test_scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using lib3d_test::GlView;

// The sleeper is set as a plain function and holds no state, so advance finds the test's clock
// through this pointer. It is null outside a fixture's life, and advance dereferences it
// unchecked.
platform::ManualClock* g_clock = nullptr;

void advance(int milliseconds) { g_clock->advance(std::chrono::milliseconds(milliseconds)); }

struct Frame {
  // The clock's counter runs in microseconds; DrawModel divides it by 1000.
  std::int64_t at;  // clock milliseconds
  _R3idCamera camera;
};

// Records each frame and lets the frame take 25 ms.
class RecordingModelar : public CO3duGLModelar {
 public:
  // Time and camera are taken before the drawing and before the clock moves, so a record tells
  // when its frame began. onFrame runs after the 25 ms have passed and gets the frame's number
  // counted from 1, as the record is already in the list.
  void DrawModel(O3duDC& dc) override {
    Frame f{g_clock->counter() / 1000, {}};
    GetCamera(f.camera);
    frames.push_back(f);
    CO3duGLModelar::DrawModel(dc);
    advance(25);
    if (onFrame) onFrame(static_cast<int>(frames.size()));
  }
  std::vector<Frame> frames;
  std::function<void(int)> onFrame;
};

// The constructor's body runs after every member is built, view included, so g_clock is still null
// while the view is made. The window's procedure only records messages and hands them to
// onMessage, which lets a test call back into the camera code from inside a move's own loop.
class TimedCamera : public ::testing::Test {
 protected:
  TimedCamera() : scoped_(clock_) {
    g_clock = &clock_;
    O3duSetSleeper(&advance);
    platform::WindowDesc desc;
    desc.proc = [this](platform::WindowHandle, platform::Message m, platform::WParam w, platform::LParam l) {
      received.push_back(m);
      if (onMessage) onMessage(m, w, l);
      return platform::LResult{0};
    };
    window_ = platform::create_window(desc);
  }
  // The sleeper goes back first, because advance would dereference the g_clock cleared below.
  ~TimedCamera() override {
    O3duSetSleeper(nullptr);
    platform::destroy_window(window_);
    g_clock = nullptr;
  }
  // The cast holds because view is built with a RecordingModelar.
  RecordingModelar& model() { return static_cast<RecordingModelar&>(view.model()); }
  // Only eye and target are replaced; the other fields come from the model's present camera. Two
  // cameras made one after the other thus differ in eye.y alone, and that one number tells how far
  // a move has come.
  _R3idCamera camera_at(double eyeY) {
    _R3idCamera c;
    model().GetCamera(c);
    c.eye = OfuVector3(0, eyeY, 0);
    c.target = OfuVector3(0, 0, 0);
    return c;
  }
  void post(platform::Message m, platform::WParam w = 0, platform::LParam l = 0) {
    platform::post_message(window_, m, w, l);
  }

  // The clock must be declared before scoped_, which takes it on construction and has to be
  // destroyed before it.
  platform::ManualClock clock_;
  platform::ScopedClock scoped_;
  platform::WindowHandle window_;

 public:
  GlView view{16, 16, std::make_unique<RecordingModelar>()};
  std::vector<platform::Message> received;
  std::function<void(platform::Message, platform::WParam, platform::LParam)> onMessage;
};

// The curve slows towards the end: done = 1 - (1 - e/200)^2. At e = 50 that is 1 - 0.75^2 =
// 0.4375, so eye.y is -10 - 20 * 0.4375 = -18.75.
TEST_F(TimedCamera, AnEasedMoveFollowsTheCurveAndEndsExactlyOnItsTarget) {
  ASSERT_TRUE(view.ready());
  const _R3idCamera from = camera_at(-10), to = camera_at(-30);
  const std::int64_t start = clock_.counter() / 1000;
  int running = 1;
  CO3duMathCamera::AnimationCamera_Sec2(&model(), from, to, 200, view.dc(), running);
  ASSERT_GE(model().frames.size(), 5u);
  for (const Frame& f : model().frames) {
    const double e = static_cast<double>(f.at - start);
    // A frame begun before 200 ms is still short of the target, so the exact -30 checked below has
    // to be set after the last recorded frame.
    ASSERT_LT(e, 200);
    const double done = 1 - (1 - e / 200) * (1 - e / 200);
    EXPECT_NEAR(f.camera.eye.y, -10 - 20 * done, 1e-9) << e;
  }
  _R3idCamera end;
  model().GetCamera(end);
  EXPECT_EQ(end.eye.y, -30.0);
  // A move that reaches its end leaves running alone; a cancelled one sets it to 0.
  EXPECT_EQ(running, 1);

  // No duration: nothing at all.
  model().frames.clear();
  // The first move left the camera at -30. Starting again from -10 shows that a zero duration
  // skips even the jump to the target.
  model().SetCamera(from);
  CO3duMathCamera::AnimationCamera_Sec(&model(), from, to, 0, view.dc());
  EXPECT_TRUE(model().frames.empty());
  model().GetCamera(end);
  EXPECT_EQ(end.eye.y, -10.0);
}

TEST_F(TimedCamera, TheAxonometricMoveEasesTheWindowToo) {
  ASSERT_TRUE(view.ready());
  _R3idAxoCamera from, to;
  model().GetAxoCamera(from);
  from.eye = OfuVector3(0, -10, 0);
  to = from;
  // The eye is the same in both cameras, so the window's size is all that this move changes.
  to.width = to.height = 3000;
  int running = 1;
  CO3duMathCamera::AnimationCamera_Sec2(&model(), from, to, 100, view.dc(), running);
  ASSERT_FALSE(model().frames.empty());
  _R3idAxoCamera end;
  model().GetAxoCamera(end);
  EXPECT_EQ(end.height, 3000.0);
  // Mode 1 is the axonometric camera, 0 the perspective one; the move must not switch it.
  EXPECT_EQ(model().GetCameraMode(), 1);
}

TEST_F(TimedCamera, CancelMessagesStopTheMoveWhereItIsAndStillReachTheWindow) {
  ASSERT_TRUE(view.ready());
  struct Case {
    platform::Message message;
    platform::WParam w;
  };
  for (const Case c : {Case{platform::wm::command, 2}, Case{0x00A1, 20}}) {
    SCOPED_TRACE(c.message);
    model().frames.clear();
    received.clear();
    // The lambda holds c by reference. It is replaced before another move runs, so it is not
    // called once its case has ended.
    model().onFrame = [&](int n) {
      if (n == 2) post(c.message, c.w);
    };
    int running = 1;
    CO3duMathCamera::AnimationCamera_Sec2(&model(), camera_at(-10), camera_at(-30), 1000, view.dc(), running);
    EXPECT_EQ(running, 0);
    // The message posted from frame 2 is handled before a third frame is drawn, although 1000 ms
    // would leave time for many more.
    EXPECT_EQ(model().frames.size(), 2u);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], c.message);
    _R3idCamera end;
    model().GetCamera(end);
    EXPECT_GT(end.eye.y, -30.0);  // the last frame's camera
  }
  // Any other message is passed on and the move goes on to its end.
  model().onFrame = [&](int n) {
    if (n == 1) post(platform::wm::user);
  };
  int running = 1;
  CO3duMathCamera::AnimationCamera_Sec2(&model(), camera_at(-10), camera_at(-30), 200, view.dc(), running);
  EXPECT_EQ(running, 1);
  _R3idCamera end;
  model().GetCamera(end);
  EXPECT_EQ(end.eye.y, -30.0);
}

TEST_F(TimedCamera, TheTurntableTurnsByFrameTimeAndASecondStartStopsIt) {
  ASSERT_TRUE(view.ready());
  // Unlike the timed moves, which are handed running = 1, the turntable starts from 0. A start
  // that finds it already running clears it and returns 0. A period of 0 returns 1 without
  // drawing.
  int running = 0;
  EXPECT_EQ(CO3duMathCamera::RoundAnimationStart(model(), running, view.dc(), 0), 1);
  EXPECT_TRUE(model().frames.empty());

  model().SetCamera(camera_at(-10));
  // Frames take 25 ms: with a period of 400 ms each turns 22.5 degrees.
  model().onFrame = [&](int n) {
    if (n == 4) post(platform::wm::user);
  };
  // Starts at -1 so that a handler that was never called cannot pass for the expected 0.
  int second = -1;
  onMessage = [&](platform::Message m, platform::WParam, platform::LParam) {
    // This start is nested: it runs while the outer call is still dispatching the message posted
    // from frame 4. It returns at once, and the outer call then sees running cleared and ends with
    // four frames.
    if (m == platform::wm::user) second = CO3duMathCamera::RoundAnimationStart(model(), running, view.dc(), 400);
  };
  EXPECT_EQ(CO3duMathCamera::RoundAnimationStart(model(), running, view.dc(), 400), 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(running, 0);
  ASSERT_EQ(model().frames.size(), 4u);
  // The angle is 0 for an eye on the -y side, where camera_at puts it, and grows towards +x. The
  // steps are compared through fabs, which leaves the direction of the turn open.
  const auto azimuth = [](const _R3idCamera& c) { return std::atan2(c.eye.x, -c.eye.y) * 180 / 3.14159265358979; };
  EXPECT_NEAR(azimuth(model().frames[0].camera), 0.0, 1e-6);  // no frame time yet
  const double step = std::fabs(azimuth(model().frames[2].camera) - azimuth(model().frames[1].camera));
  EXPECT_NEAR(step, 22.5, 1e-6);
  EXPECT_NEAR(std::fabs(azimuth(model().frames[3].camera) - azimuth(model().frames[2].camera)), 22.5, 1e-6);
}

TEST_F(TimedCamera, TheWalkFliesOverTheModelTellingEachFrameUntilASecondWalkStopsIt) {
  ASSERT_TRUE(view.ready());
  int running = 0;
  // An empty model must also leave running at 0, or the walk below would be taken for a second
  // one.
  EXPECT_EQ(CO3duMathCamera::Walk(&model(), 0, running, view.dc()), 0);  // nothing to walk round

  view.add(lib3d_test::cube(1, lib3d_test::flat_material(1, 1, 1)));
  advance(1234);
  model().onFrame = [&](int n) {
    if (n == 40) post(platform::wm::user);
  };
  int second = -1;
  onMessage = [&](platform::Message m, platform::WParam, platform::LParam) {
    // As with the turntable, the second call comes from within the first one's loop and only stops
    // it.
    if (m == platform::wm::user) second = CO3duMathCamera::Walk(&model(), 0, running, view.dc());
  };
  std::size_t shown = 0;
  EXPECT_EQ(CO3duMathCamera::Walk(&model(), 0, running, view.dc(), [&] { ++shown; }), 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(running, 0);
  ASSERT_GE(model().frames.size(), 40u);
  EXPECT_EQ(shown, model().frames.size());  // told of every frame drawn
  // Eyes fly from the start (0, -8) to nodes of the ground laid around the
  // box (1.6 each way), and the flight moves.
  for (const Frame& f : model().frames) {
    EXPECT_LE(std::fabs(f.camera.eye.x), 1.6 + 1e-9);
    EXPECT_GE(f.camera.eye.y, -8 - 1e-9);
    EXPECT_LE(f.camera.eye.y, 1.6 + 1e-9);
  }
  EXPECT_NE(model().frames.front().camera.eye.y, model().frames.back().camera.eye.y);
}

TEST_F(TimedCamera, TheWholeModelFitMovesToTheFittedCamera) {
  ASSERT_TRUE(view.ready());
  view.add(lib3d_test::cube(5, lib3d_test::flat_material(1, 1, 1)));
  model().SetCamera(camera_at(-8));
  CO3duMathCamera::ModelarAllmodelView(&model(), 0, view.dc(), 100);
  _R3idCamera moved;
  model().GetCamera(moved);
  // The direct fit must start from the same camera as the move, not from the one already fitted.
  model().SetCamera(camera_at(-8));
  model().SetCameraForAllView_Hi(0);
  _R3idCamera fitted;
  model().GetCamera(fitted);
  EXPECT_NEAR(moved.eye.y, fitted.eye.y, 1e-9);
  // More than one frame shows that the camera travelled there instead of jumping.
  EXPECT_GT(model().frames.size(), 1u);

  // Along a direction, from the axonometric camera: back to perspective.
  _R3idAxoCamera axo;
  model().GetAxoCamera(axo);
  axo.eye = OfuVector3(0, -1, 0);
  model().SetAxoCamera(axo);
  ASSERT_EQ(model().GetCameraMode(), 1);
  // The view direction is +x, so the fitted eye lies on the negative x side of the cube, level
  // with its centre in y.
  CO3duMathCamera::ModelarAllmodelView_vp(&model(), 0, view.dc(), 100, OfuVector3(1, 0, 0));
  EXPECT_EQ(model().GetCameraMode(), 0);
  model().GetCamera(moved);
  EXPECT_LT(moved.eye.x, -5.0);  // looking along +x at the centre
  EXPECT_NEAR(moved.eye.y, 0.0, 1e-9);
}

}  // namespace
