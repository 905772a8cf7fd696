// The view windows' messages: standard ones are passed to the owner first,
// private codes go through one table of handlers; a code without a handler
// reaches the owner with wParam = the receiving window.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "common/media/mmtimer.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

namespace {

using Handler = platform::LResult (*)(XView&, platform::WindowHandle, platform::WParam, platform::LParam);

// One row of the dispatch table. Handlers are not told the code they were called for, so one that
// needs it must have it built in, as edit_tool does.
struct CodeHandler {
  platform::Message code;
  Handler handler;
};

// Both tick values become double before the division, so fractions of a second survive: 5000 ticks
// at 10000000 per second give 0.0005.
double seconds_since(std::int64_t start) {
  const platform::Clock& c = platform::clock();
  return static_cast<double>(c.counter() - start) / static_cast<double>(c.counter_frequency());
}

platform::LResult set_back_colour(XView& view, platform::WindowHandle, platform::WParam, platform::LParam l) {
  view.background_colour = static_cast<int>(l);
  view.Redraw(0);
  return 0;
}

platform::LResult play_pause(XView& view, platform::WindowHandle, platform::WParam, platform::LParam) {
  view.PausePlay();
  return 0;
}

platform::LResult play_restart(XView& view, platform::WindowHandle, platform::WParam, platform::LParam) {
  view.ResumePlay();
  return 0;
}

// wParam carries a pointer to the link's text, which must be readable in this process while the
// call runs.
platform::LResult open_link(XView& view, platform::WindowHandle, platform::WParam w, platform::LParam) {
  return view.OpenHelpLink(reinterpret_cast<const char*>(w));
}

platform::LResult eye_set(XView& view, platform::WindowHandle, platform::WParam w, platform::LParam) {
  return view.EyeSet(static_cast<int>(w), view.m_eye_maxmsec);
}

// Without a bridge the whole command is dropped, the redraw included.
platform::LResult rebuild_and_redraw(XView& view, platform::WindowHandle, platform::WParam, platform::LParam) {
  if (view.bridge == nullptr) return 0;
  view.bridge->RequestReinitialize();
  view.RefreshDisplayFlags();
  view.Redraw(1);
  return 0;
}

platform::LResult play_stop(XView& view, platform::WindowHandle, platform::WParam, platform::LParam) {
  view.PlayStop();
  return 0;
}

// A view command without arguments.
template <void (XView::*command)()>
platform::LResult run(XView& view, platform::WindowHandle, platform::WParam, platform::LParam) {
  (view.*command)();
  return 0;
}

// A view command on the trunk index in wParam.
template <void (XView::*command)(int)>
platform::LResult by_index(XView& view, platform::WindowHandle, platform::WParam w, platform::LParam) {
  (view.*command)(static_cast<int>(w));
  return 0;
}

// A tool at the window point in lParam.
template <void (XView::*command)(platform::LParam)>
platform::LResult at_point(XView& view, platform::WindowHandle, platform::WParam, platform::LParam l) {
  (view.*command)(l);
  return 0;
}

// The on or off value is a template argument because the handler signature has no place for it;
// the table holds one instance for each.
template <int on>
platform::LResult wandering(XView& view, platform::WindowHandle, platform::WParam, platform::LParam) {
  view.SetWandering(on);
  return 0;
}

// The message code doubles as the tool number, so the code in a table row and the one in its
// template argument must match.
template <platform::Message code>
platform::LResult edit_tool(XView& view, platform::WindowHandle, platform::WParam, platform::LParam) {
  view.SetEditTool(static_cast<int>(code));
  return 0;
}

platform::LResult toggle_wire(XView& view, platform::WindowHandle, platform::WParam, platform::LParam) {
  view.ToggleWireDisplay();
  return 0;
}

platform::LResult fit_view(XView& view, platform::WindowHandle, platform::WParam, platform::LParam) {
  view.FitViewToModel(view.flight_time);
  return 0;
}

platform::LResult cycle_translucent(XView& view, platform::WindowHandle, platform::WParam, platform::LParam) {
  view.CycleTranslucentMode();
  return 0;
}

// Switching the display off puts every item's own look back before the
// redraw, so no item stays faded.
platform::LResult toggle_action_items(XView& view, platform::WindowHandle, platform::WParam, platform::LParam) {
  // The flip works only while the flag is 0 or 1. ShowActionItems gets the new value, and Redraw
  // gets 0 after switching on and 1 after switching off.
  view.action_items_shown = 1 - view.action_items_shown;
  view.ShowActionItems(view.action_items_shown);
  view.Redraw(view.action_items_shown == 1 ? 0 : 1);
  return 0;
}

// wParam is the client's window, which receives the answer, and lParam is the number that
// completes the clipboard format's name.
platform::LResult exchange_data(XView& view, platform::WindowHandle, platform::WParam w, platform::LParam l) {
  return view.ExchangeSpreadsheetData(platform::window_from_param(w), static_cast<int>(l));
}

// HandleViewMessage searches this table from the top and the first match wins, so a second row for
// the same code would never run. Lambdas without captures convert to the plain function pointer a
// row holds. A code added here no longer reaches the owner through HandleViewMessage's fallback.
constexpr auto kHandlers = std::to_array<CodeHandler>({
    {JCOM_ANIM_TICK, run<&XView::AnimationTick>},
    {JCOM_SET_BACK_COLOR, set_back_colour},
    {JCOM_OPEN_LINK, open_link},
    {JCOM_PLAY_POSE, play_pause},
    {JCOM_PLAY_RESTART, play_restart},
    {JCOM_DISP_MAX, fit_view},
    {JCOM_DISP_REDRAW, rebuild_and_redraw},
    {JCOM_VIEW_AROUND, run<&XView::SetViewAround>},
    {JCOM_VIEW_WALK, run<&XView::SetViewWalk>},
    {JCOM_VIEW_HEAD, run<&XView::SetViewHead>},
    {JCOM_VIEW_CENTER, run<&XView::ToggleViewCenter>},
    {JCOM_PLAY_STOP, play_stop},
    {JCOM_VIEW_TSUBAME, wandering<1>},
    {JCOM_VIEW_TSUBAME_OFF, wandering<0>},
    {JCOM_EYE_SET, eye_set},
    {JCOM_EYE_OUT, run<&XView::EyeOut>},
    {JCOM_VIEW_SKY, run<&XView::ViewFromSky>},
    {JCOM_DISP_WIRE, toggle_wire},
    {JCOM_DISP_TRANSPA, cycle_translucent},
    {JCOM_ACTION_LEAVES_DISP, toggle_action_items},
    {JCOM_OPEN_MODEL, [](XView& view, platform::WindowHandle, platform::WParam, platform::LParam l) {
       return view.OnOpenModelMessage(l);
     }},
    {JCOM_EXCEL_DATA, exchange_data},
    {0x5741, edit_tool<0x5741>}, {0x5742, edit_tool<0x5742>}, {0x5743, edit_tool<0x5743>},
    {0x5744, edit_tool<0x5744>}, {0x5748, edit_tool<0x5748>}, {0x5749, edit_tool<0x5749>},
    {0x574A, edit_tool<0x574A>}, {0x574B, edit_tool<0x574B>}, {0x574C, edit_tool<0x574C>},
    {0x574D, edit_tool<0x574D>}, {0x5751, edit_tool<0x5751>}, {0x5752, edit_tool<0x5752>},
    {0x5753, edit_tool<0x5753>}, {0x5754, edit_tool<0x5754>}, {0x5758, edit_tool<0x5758>},
    {0x5759, edit_tool<0x5759>}, {0x575A, edit_tool<0x575A>}, {0x575B, edit_tool<0x575B>},
    {0x575C, edit_tool<0x575C>}, {0x575D, edit_tool<0x575D>},
    {JCOM_SEARCH_NEXT, [](XView& view, platform::WindowHandle, platform::WParam, platform::LParam) {
       view.SearchNext();
       return platform::LResult{0};
     }},
    // wParam: the file path; lParam: the packed screen point.
    {JCOM_DROP_ITEM, [](XView& view, platform::WindowHandle, platform::WParam w, platform::LParam l) {
       // A null path has to be caught here, before it is appended to the string.
       if (w == 0) return platform::LResult{0};
       // The point and the path are joined into one text: a drop of C:\a.dat at (120, 45) becomes
       // "120,45,C:\a.dat".
       const std::string text = std::to_string(platform::point_x(l)) + "," + std::to_string(platform::point_y(l)) +
                                "," + reinterpret_cast<const char*>(w);
       return platform::LResult{view.DropItemAt(text.c_str())};
     }},
    {JCOM_PASTE, [](XView& view, platform::WindowHandle, platform::WParam, platform::LParam) {
       return view.PasteFromClipboard();
     }},
    {JCOM_PASTE_UNDER, by_index<&XView::PasteCadUnderIndex>},
    {JCOM_COPY_TRUNK, by_index<&XView::CopyTrunkByIndex>},
    {JCOM_COPY_TRUNK_TREE, by_index<&XView::CopyTrunkTreeByIndex>},
    {JCOM_DELETE_TRUNK, by_index<&XView::DeleteTrunkByIndex>},
    {JCOM_DELETE_TRUNK_TREE, by_index<&XView::DeleteTrunkTreeByIndex>},
    {JCOM_DELETE_SELECTED, [](XView& view, platform::WindowHandle, platform::WParam, platform::LParam) {
       return platform::LResult{view.DeleteSelectedTrunk()};
     }},
    {JCOM_SET_SHADOW_TREE, [](XView& view, platform::WindowHandle, platform::WParam w, platform::LParam l) {
       view.SetShadowOfTrunkTree(static_cast<int>(w), static_cast<int>(l));
       return platform::LResult{0};
     }},
    {JCOM_IMAGE_PASTE, at_point<&XView::PasteImageAt>},
    {JCOM_IMAGE_GET, at_point<&XView::GetFaceImageAt>},
    {JCOM_IMAGE_DELETE_FACE, at_point<&XView::DeleteFaceImageAt>},
    {JCOM_IMAGE_DELETE_LEAVES, at_point<&XView::DeleteLeavesImagesAt>},
    {JCOM_IMAGE_DELETE_TRUNK, at_point<&XView::DeleteTrunkImagesAt>},
    {JCOM_CALC_LOOP, run<&XView::ShowCalcNotices>},
});

}  // namespace

// Handles the standard messages of both view windows. The owner hears of each one first, but its
// answer is ignored, so it cannot stop the handling here. Only the main window's messages go on to
// RouteInputMessage.
platform::LResult XView::OnWindowMessage(platform::WindowHandle window, platform::Message message,
                                         platform::WParam w, platform::LParam l) {
  last_input_window = window;
  // The added base keeps a forwarded message apart from the owner's own message of the same
  // number; subtracting it gives back the original code.
  platform::send_message(owner_window, JCOM_FORWARD_BASE + message, w, l);
  // Returning here keeps the default procedure from erasing the background, which would show as
  // flicker between redraws. The owner has already been told by then.
  if (message == platform::wm::erase_background) return 0;
  if (window == main_window) {
    if (message == platform::wm::left_button_down) {
      press_counter = platform::clock().counter();
      press_pending = 1;
      press_seconds = seconds_since(press_counter);
    } else if (message == platform::wm::mouse_move && press_pending != 0) {
      // Measures the time from the press to the first mouse move after it. Clearing press_pending
      // keeps later moves from overwriting the value until the next press.
      first_move_seconds = seconds_since(press_counter);
      press_pending = 0;
    }
    RouteInputMessage(message, w, l);
  }
  return platform::default_window_proc(window, message, w, l);
}

// A handled code returns its handler's result, any other the owner's. On the way to the owner the
// window replaces the original wParam, which is lost, while lParam passes through unchanged.
platform::LResult XView::HandleViewMessage(platform::WindowHandle window, platform::Message code,
                                           platform::WParam w, platform::LParam l) {
  const auto found =
      std::find_if(kHandlers.begin(), kHandlers.end(), [code](const CodeHandler& h) { return h.code == code; });
  if (found != kHandlers.end()) return found->handler(*this, window, w, l);
  return platform::send_message(owner_window, code, platform::to_wparam(window), l);
}

// Packs ten numbers into one comma-separated text and sends its address in lParam. When
// notification_switch is 1 the message still goes out, but its first number is 0. w and l are cut
// to int, so pointers or wider values must not be passed this way.
platform::LResult XView::NotifyOwner(int code, platform::WParam w, platform::LParam l, int code2, int code3,
                                     int code4, int code5, int code6, int code7, int code8) {
  // Ten numbers of at most 11 characters, nine commas and the terminator need 120 bytes, so 160 is
  // enough. The text lives on the stack, so the owner must read or copy it before send_message
  // returns.
  char text[160];
  std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", notification_switch == 1 ? 0 : code,
                static_cast<int>(w), static_cast<int>(l), code2, code3, code4, code5, code6, code7, code8);
  return platform::send_message(owner_window, JCOM_NOTIFY, 0, reinterpret_cast<platform::LParam>(text));
}

// Bundles several refresh codes into a single notification instead of sending one for each. With
// notification_switch at 1 only the tree code in first place turns to 0; the other codes are still
// sent.
void XView::NotifyTreeChanged() {
  NotifyOwner(JCOM_REFRESH_TREE, 0, 2, JCOM_REFRESH_POSE, JCOM_REFRESH_ATTR, JCOM_REFRESH_LIGHT, JCOM_REFRESH_EXCOM,
              JCOM_REFRESH_SEARCH, 0, 0);
}

// Unlike the ten-number form, this sends the given message itself with w and l at full width, and
// it does not look at notification_switch.
void XView::NotifyOwner(platform::Message message, platform::WParam w, platform::LParam l) {
  platform::send_message(owner_window, message, w, l);
}
