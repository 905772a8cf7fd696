// The view bar: how the mouse looks at the model, what is drawn and how
// trunks are highlighted, the action switches and the frame-follow flag.
#include "platform/window/message_queue.h"
#include "scene/tree/xtrunk.h"
#include "shell/commands.h"
#include "shell/commands/view_commands.h"
#include "shell/main_view.h"
#include "xview/core/xview.h"

namespace {

// Values of mouse_mode; the operation bar's edit mode is 2, so entering it unchecks the navigation
// and centre buttons.
constexpr int kNavigate = 1, kCentre = 3;
// Values of navigation_mode, which count for the check marks only while mouse_mode is kNavigate.
constexpr int kAround = 1, kWalk = 2, kHead = 3;

int flipped(int on) { return on != 0 ? 0 : 1; }

void send_to_window(XView& v, platform::Message message) { platform::send_message(v.main_window, message, 0, 0); }

// A second press of the same mode button turns the highlighting off.
void set_colouring(XView& v, int mode) {
  // With mode 2 active, pressing 2 again gives 0 and pressing 3 gives 3. The colours are applied
  // to the trunks before the redraw that shows them.
  v.colouring_mode = v.colouring_mode == mode ? 0 : mode;
  v.ApplySelectionColor();
  v.Redraw(0);
}

// A toggle with three outcomes: an eye already linked is released whatever is selected, otherwise
// the selected trunk takes it, and with no selection or only the root selected nothing happens.
void link_eye_to_object(XView& v) {
  if (v.eye_linked_item != nullptr) {
    v.EyeOut();
  } else if (v.selection[0] >= 1) {
    v.LinkEyeToObject(v.GetSelectedTrunk(), nullptr);
    v.Redraw(0);
    v.navigation_mode = kHead;
  }
}

// True only when nothing is moving or waiting: no step result, no camera flight, and no action
// groups, scheduled events or timed commands. It sets the check mark of the stop button, which
// therefore looks pressed while all is at rest.
bool animation_idle(const XView& v) {
  return v.actions.last_step_result == 0 && v.camera.flight.on == 0 && v.actions.groups.empty() &&
         v.actions.scheduled_events.empty() && v.actions.timed_commands.empty();
}

void stop_play(MainView& view) {
  // The stop goes to the 3D window first, so that the attribute refresh sent to the view
  // afterwards shows the stopped state.
  send_to_window(*view.xview(), JCOM_PLAY_STOP);
  platform::send_message(view.window(), JCOM_REFRESH_ATTR, 0, 0);
}

void toggle_wandering(XView& v) {
  // Switching off is sent and handled at once. Switching on is posted, so it waits in the message
  // queue and this handler returns before the wandering starts.
  if (v.wandering != 0) send_to_window(v, JCOM_VIEW_TSUBAME_OFF);
  else platform::post_message(v.main_window, JCOM_VIEW_TSUBAME, 0, 0);
}

}  // namespace

void register_view_bar_commands(CommandRegistry& commands, MainView& view) {
  XView& v = *view.xview();
  const struct {
    int id, navigation;
    void (XView::*set)();
  } navigations[] = {{cmd::kViewAround, kAround, &XView::SetViewAround},
                     {cmd::kViewWalk, kWalk, &XView::SetViewWalk},
                     {cmd::kViewHead, kHead, &XView::SetViewHead}};
  // Each setter is paired with the navigation value its button is checked for. The handler changes
  // nothing itself, so a button lights up only if the setter really leaves the view in that mode.
  for (const auto& n : navigations)
    commands.Add(
        n.id, [&v, set = n.set] { (v.*set)(); },
        [&v, navigation = n.navigation] {
          return CommandState{true, v.mouse_mode == kNavigate && v.navigation_mode == navigation};
        });
  commands.Add(
      cmd::kViewCenter, [&v] { v.ToggleViewCenter(); }, [&v] { return CommandState{true, v.mouse_mode == kCentre}; });
  commands.Add(cmd::kViewFromSky, [&v] { v.ViewFromSky(); });
  commands.Add(cmd::kDisplayMax, [&v] { send_to_window(v, JCOM_DISP_MAX); });
  commands.Add(cmd::kDisplayRedraw, [&v] { send_to_window(v, JCOM_DISP_REDRAW); });
  commands.Add(
      cmd::kAxisDisplay,
      [&v] {
        v.axis_display = flipped(v.axis_display);
        v.Redraw(0);
      },
      [&v] {
        return CommandState{true, v.axis_display != 0};
      });
  commands.Add(
      cmd::kLinkEyeToObject, [&v] { link_eye_to_object(v); },
      [&v] {
        return CommandState{true, v.eye_linked_item != nullptr};
      });
  commands.Add(
      cmd::kClearSelection,
      [&v] {
        // Trunk, item and face are all given as -1 to select nothing. The button is checked only
        // for a selection above 0, so a selected root does not count.
        v.SelectTrunk(-1, -1, -1);
        v.Redraw(0);
      },
      [&v] {
        return CommandState{true, v.selection[0] > 0};
      });

  const struct {
    int id, mode;
  } colourings[] = {{cmd::kColouringNone, 5},
                    {cmd::kColouringTranslucent, 1},
                    {cmd::kColouringSelected, 2},
                    {cmd::kColouringFamily, 3},
                    {cmd::kColouringChildren, 4}};
  // kColouringNone is a mode of its own, 5, and not the 0 that a second press leaves. After such a
  // second press none of the five buttons is checked.
  for (const auto& c : colourings)
    commands.Add(
        c.id, [&v, mode = c.mode] { set_colouring(v, mode); },
        [&v, mode = c.mode] {
          return CommandState{true, v.colouring_mode == mode};
        });

  // The window carries out the switch, and the check mark reads the view's field instead of
  // keeping a copy here. The action items command below works the same way.
  commands.Add(
      cmd::kWireDisplay, [&v] { send_to_window(v, JCOM_DISP_WIRE); },
      [&v] {
        return CommandState{true, v.wireframe != 0};
      });
  commands.Add(
      cmd::kActionItemsDisplay, [&v] { send_to_window(v, JCOM_ACTION_LEAVES_DISP); },
      [&v] {
        return CommandState{true, v.action_items_shown != 0};
      });
  commands.Add(
      cmd::kDropReplacesReferences, [&v] { v.drop_replaces_references = flipped(v.drop_replaces_references); },
      [&v] {
        return CommandState{true, v.drop_replaces_references != 0};
      });
  commands.Add(
      cmd::kActionsOff,
      [&v] {
        if (v.actions_off != 0) {
          v.actions_off = 0;
        } else {
          // The flag is raised before play is stopped, so actions already count as off during the
          // stop. Switching them on again only clears the flag and does not resume what was
          // playing.
          v.actions_off = 1;
          v.PlayStop();
        }
      },
      [&v] {
        return CommandState{true, v.actions_off != 0};
      });
  commands.Add(
      cmd::kPlayStop, [&view] { stop_play(view); }, [&v] { return CommandState{true, animation_idle(v)}; });
  commands.Add(
      cmd::kWanderingCamera, [&v] { toggle_wandering(v); }, [&v] { return CommandState{true, v.wandering != 0}; });
  // This flag belongs to the main view, not to the XView, so the handler captures the view itself.
  commands.Add(
      cmd::kFollowFrame, [&view] { view.follow_frame = flipped(view.follow_frame); },
      [&view] {
        return CommandState{true, view.follow_frame != 0};
      });
  commands.Add(cmd::kFastViewUpdate, [] {
    XView::SetWaitCursor();
    XView::RestoreCursor();
  });
}
