// The main window's mouse messages by mouse mode. Alt makes any mode
// navigate for the one message without changing it.
#include "platform/clock.h"
#include "platform/input_state.h"
#include "platform/window/messages.h"
#include "xview/core/xview.h"

namespace {

// Subtracts as integers before converting, which keeps small differences exact. 5,000 ticks at
// 10,000,000 per second give 0.0005; a frequency of 0 gives 0.0 and no division.
double seconds_between(std::int64_t from, std::int64_t to) {
  const std::int64_t frequency = platform::clock().counter_frequency();
  return frequency > 0 ? static_cast<double>(to - from) / static_cast<double>(frequency) : 0.0;
}

// The mode a message is handled in.
int effective_mode(int mode) { return platform::key_down(platform::kVkMenu) ? 1 : mode; }

}  // namespace

void XView::OnLButtonDown(platform::LParam point) {
  const std::int64_t start = platform::clock().counter();
  // Alt changes the members themselves and not just a local, so the handlers called below see
  // navigation mode with no move target. Both values are put back at the end.
  const int kept_mode = mouse_mode;
  const int kept_target = move_target_kind;
  if (platform::key_down(platform::kVkMenu)) {
    mouse_mode = 1;
    move_target_kind = 0;
  }
  // A plain click in mode 3 ends in mode 1. With Alt held the switch takes case 1 instead, so mode
  // 3 is still waiting afterwards.
  int mode_after = kept_mode;
  switch (mouse_mode) {
    case 1:
      OnNavigateButtonDown(point);
      break;
    case 2:
      OnEditButtonDown(point);
      break;
    case 3:
      LookAtPickedPoint(point, 0);
      mode_after = 1;  // the centre click is a one-shot
      break;
    default:
      break;
  }
  // Overwrites whatever the handlers did to the mode; one that is to change it for good must do so
  // through mode_after.
  mouse_mode = mode_after;
  move_target_kind = kept_target;
  const std::int64_t end = platform::clock().counter();
  lbutton_seconds = seconds_between(start, end);
  // A pending press counts from its own earlier counter, so the total includes the time before
  // this handler ran. Otherwise both times are equal.
  lbutton_total_seconds = seconds_between(press_pending != 0 ? press_counter : start, end);
}

void XView::OnLButtonUp(platform::LParam point) {
  const int mode = effective_mode(mouse_mode);
  if (mode == 1 || mode == 3) OnNavigateButtonUp(point);
  else if (mode == 2) OnEditButtonUp(point);
}

void XView::OnMouseMove(platform::LParam point) {
  // Stored in every mode and before the handlers run, because key commands later pick at this
  // point.
  current_point = point;
  const int mode = effective_mode(mouse_mode);
  if (mode == 1 || mode == 3) OnNavigateMouseMove(point);
  else if (mode == 2) OnEditMouseMove(point);
}

void XView::OnLButtonDblClk(platform::LParam point) {
  if (mouse_mode == 1 || mouse_mode == 3) {
    OnNavigateDoubleClick(point);
  } else if (mouse_mode == 2) {
    // Bit 1 is clear in 8, so the moves that follow a double click do not drag: OnEditMouseMove
    // only turns 8 into 12.
    drag_state = 8;
    previous_point = point;
  }
}

int XView::OnMouseWheel(unsigned /*key_flags*/, int delta, platform::LParam /*point*/) {
  if (mouse_mode == 1 || mouse_mode == 3) OnNavigateWheel(delta);
  else if (mouse_mode == 2) OnEditWheel(delta);
  return 0;
}

// True means that the message was one of these, not that it had an effect; false leaves it to the
// caller. The repeat count is passed as 1, which the key handlers ignore.
bool XView::RouteInputMessage(platform::Message message, platform::WParam w, platform::LParam l) {
  namespace wm = platform::wm;
  switch (message) {
    case wm::left_button_down: OnLButtonDown(l); break;
    case wm::left_button_up: OnLButtonUp(l); break;
    case wm::left_button_double_click: OnLButtonDblClk(l); break;
    case wm::middle_button_down: OnMButtonDown(l); break;
    case wm::middle_button_up: OnMButtonUp(l); break;
    case wm::right_button_down: OnRButtonDown(l); break;
    case wm::mouse_move:
      OnMouseMove(l);
      UpdateModeCursor();
      break;
    case wm::mouse_wheel: OnMouseWheel(platform::low_word(w), platform::wheel_steps(w), l); break;
    case wm::key_down: OnKeyDown(static_cast<unsigned>(w), 1, static_cast<unsigned>(l)); break;
    case wm::key_up: OnKeyUp(static_cast<unsigned>(w), 1, static_cast<unsigned>(l)); break;
    case wm::drop_files: OnDropFiles(w, l); break;
    default: return false;
  }
  return true;
}
