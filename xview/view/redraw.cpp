// The redraw: the projection set-up, then the picture of the chosen engine
// (OpenGL with its stereo forms, the software painter, or none), then the
// status text.
#include "platform/clock.h"
#include "platform/gl/device_context.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

// Runs a redraw from set-up to status text and records how long it took. Without a projection it
// stops before drawing anything. Engine 0 goes through DrawWithOpenGL, which picks the frames for
// the stereo mode, and engine 1 through the software painter; with another engine no picture is
// drawn, but the status text is still sent.
void XView::Redraw(int flag) {
  const platform::Clock& clock = platform::clock();
  const std::int64_t start = clock.counter();
  if (SetupProjection(flag) == 0) return;
  if (main_dc != nullptr) SetFrameValues();
  UpdateViewAngles();
  if (engine == 0 && bridge) {
    UpdateNearTrunks();
    DrawWithOpenGL(flag);
  } else if (engine == 1) {
    DrawWithSoftware();
  }
  SendStatusText();
  HideHoverOverNewPicture();
  const std::int64_t frequency = clock.counter_frequency();
  last_redraw_seconds = frequency > 0 ? static_cast<double>(clock.counter() - start) / frequency : 0.0;
}

void XView::DrawWithOpenGL(int flag) {
  if (!bridge || projection == nullptr || SetupProjection(flag) == 0) return;
  SetFrameValues();
  colour_scope = -1;
  PropagateTrunkColors(root, -1);
  // Each eye moves half of the base from the middle: a base of 60 puts them at -30 and +30.
  const double half = m_sub_base_kyori / 2;
  switch (stereo_mode) {
    case 1:
      // The second window takes the negative offset and the main window the positive one;
      // DrawFrame skips a window that does not exist.
      DrawFrame(second_dc.get(), -half);
      DrawFrame(main_dc.get(), half);
      break;
    case 2:
    case 3:
      DrawAnaglyph(stereo_mode == 3 ? 1 : 0);
      break;
    default:
      DrawFrame(main_dc.get(), 0);
      break;
  }
  CaptureFrame();
  AdvanceRecordClock();
}

void XView::DrawFrame(platform::gl::WindowTarget* target, double eye_offset) {
  if (target == nullptr || projection == nullptr || !bridge) return;
  ApplyCameraToModel(eye_offset);
  bridge->Draw(target);
  // Takes the eye offset back, so code that runs after the frame finds the camera in the middle.
  ApplyCameraToModel(0);
}
