// The key table of the 3D view: display switches, the section plane,
// shadows, stereo, overlays and saving. Each command reports the key as
// handled, whatever it could do.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "common/draw/gdi_draw.h"
#include "common/files/folder_ops.h"
#include "common/files/path_resolve.h"
#include "common/text/colour.h"
#include "platform/input_state.h"
#include "platform/prompts.h"
#include "platform/session/private_temp.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_drawing.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/input/input_point.h"
#include "xview/input/input_texts.h"
#include "xview/input/key_codes.h"

namespace {

// Read once per key by HandleKeyCommand, so a command sees the same state throughout, even after a
// dialog during which the keys were let go.
struct Modifiers {
  bool shift;
  bool ctrl;
};

using Command = void (*)(XView&, Modifiers);

// One row of the key table. The command is a plain function pointer, so a lambda fits only if it
// captures nothing.
struct KeyCommand {
  int key;
  Command run;
};

// A factor and not an amount: wider multiplies and narrower divides, so one press of each leads
// back to the start, as 1.0, 1.1, 1.0, apart from rounding.
constexpr double kStereoStep = 1.1;

// Any value other than 0 counts as on and goes to 0, so a 2 becomes 0 and then 1.
void toggle(std::int32_t& value) { value = value == 0 ? 1 : 0; }

// The text comes after the redraw, so that it lies on the new frame and is not painted over by it.
void axis_display(XView& v, Modifiers) {
  toggle(v.axis_display);
  v.Redraw(0);
  v.DrawOverlayText(v.axis_display != 0 ? kAxisOn : kAxisOff);
}

// Shift flips only the flag and leaves running actions alone. While the flag is set,
// UpdateModeCursor shows the arrow in place of the finger cursors.
void stop_or_switch_actions(XView& v, Modifiers m) {
  if (m.shift) toggle(v.actions_off);
  else v.StopActions();
}

// Switching on is tested first, so when comments are off Shift+C only turns them on. The size
// changes from the next Shift+C, and C alone turns them off.
void comment_display(XView& v, Modifiers m) {
  if (v.m_comment_disp_sw == 0) {
    v.m_comment_disp_sw = 1;
    v.DrawOverlayText(kCommentOn);
  } else if (m.shift) {
    // Six sizes: scale 1, 2, 3 light, then 1, 2, 3 dark.
    v.hover_size_index = (v.hover_size_index + 1) % 6;
    // Index 4, for example, gives scale 1 + 4 % 3 = 2 and dark 1.
    v.comment_scale = 1 + v.hover_size_index % 3;
    v.hover_dark = v.hover_size_index >= 3 ? 1 : 0;
    v.comment_object = nullptr;
    v.ShowHoverAtCursor(2);
  } else {
    v.m_comment_disp_sw = 0;
    v.DrawOverlayText(kCommentOff);
  }
}

// Shift is tested before Ctrl, so with both held the plane is reversed. Both work while the plane
// is off too, changing what the next switch-on shows.
void section_plane(XView& v, Modifiers m) {
  SectionPlane& s = v.section;
  if (m.shift) {
    toggle(s.reversed);
    v.Redraw(0);
  } else if (m.ctrl) {
    int chosen = 0;
    if (rgb_choose_dialog(s.colour.rgb, nullptr, &chosen) == 1) material_color_set_rgb(&s.colour, chosen);
    v.Redraw(0);
  } else if (s.on != 0) {
    // x, y, z, then off.
    if (++s.axis < 3) {
      v.Redraw(0);
      return;
    }
    // The axis has just reached 3, one past the last. Setting it to 0 keeps it within 0 to 2 for
    // the next time the plane is switched on.
    s.axis = 0;
    s.on = 0;
    v.Redraw(0);
    v.DrawOverlayText(kSectionOff);
  } else {
    // The item under the mouse gives the frame; without one an earlier
    // frame still serves.
    const XLeaves* item = v.ItemAtPoint(pick_point_of(v.current_point));
    if (item != nullptr && item->owner != nullptr) v.SetSectionFromItem(item->owner->number, item->index);
    // With no frame from this item or an earlier one there is nothing to place the plane by, so it
    // stays off and no text is shown.
    if (s.frame_available == 0) return;
    s.on = 1;
    v.Redraw(0);
    v.DrawOverlayText(kSectionOn);
  }
}

// A new model from the clipboard, the camera kept where it is.
void model_from_clipboard(XView& v, Modifiers) {
  // Asks only when the model or a model it refers to has changes. Every answer but OK returns
  // before ResetModel, so the present model is untouched.
  if (v.root != nullptr && (v.root->modified != 0 || v.HasModifiedRefers(v.root) != 0) &&
      platform::message_box(kNewModelQuestion, kNewModelCaption, platform::kMbOkCancel) !=
          platform::kIdOk)
    return;
  // The old model is gone from here on, even if the clipboard then turns out to hold nothing
  // usable. The marks are cleared after the paste, so that the pasted content does not count as a
  // change. The transforms are called through root, so reset and paste together must leave one.
  v.ResetModel();
  const int pasted = v.LoadClipboardModel();
  v.ClearModifiedFlags(v.root);
  v.root->UpdateWorldTransforms(1);
  if (pasted == 0) v.ReportUnknownClipboardForm();
  v.RefreshDisplayFlags();
  v.Redraw(0);
  v.NotifyOwner(JCOM_REFRESH_TREE, 0, 2, JCOM_REFRESH_ATTR, JCOM_REFRESH_POSE, JCOM_REFRESH_EXCOM, 0, 0, 0, 0);
}

// The engine number is 0, 1 or 2 and indexes the texts below, so their order must follow it.
// Without Shift, 0 goes to 1 and the others to 0; with Shift, 2 goes to 0 and the others to 2.
void drawing_engine(XView& v, Modifiers m) {
  if (m.shift) v.engine = v.engine == 2 ? 0 : 2;
  else v.engine = v.engine != 0 ? 0 : 1;
  v.Redraw(0);
  const char* texts[] = {kEngineOpenGl, kEngineDebug, kEngineNone};
  v.DrawOverlayText(texts[v.engine]);
}

// The stop is sent, so it has been handled when this returns. The start is posted, so the key
// handler finishes first: the walk in WanderCamera keeps its own message loop and does not return
// until it ends.
void wandering_camera(XView& v, Modifiers) {
  if (v.wandering == 1) platform::send_message(v.main_window, JCOM_VIEW_TSUBAME_OFF);
  else platform::post_message(v.main_window, JCOM_VIEW_TSUBAME);
}

// Only the trunks around the look-at point, or all of them again.
void near_look_at_only(XView& v, Modifiers) {
  if (v.around_only == 0) {
    v.around_only = 1;
    // Slot 0 is passed over and empty slots are skipped. Each trunk starts from its own display
    // flag, so one switched off there is not brought back by this mode.
    for (int i = 1; i < v.trunk_count; ++i)
      if (XTrunk* t = v.GetTrunk(i)) t->shown = t->display;
    v.Redraw(0);
    v.DrawOverlayText(kNearOnlyOn);
  } else {
    v.around_only = 0;
    v.RestoreItemVisibility();
    v.Redraw(0);
    v.DrawOverlayText(kNearOnlyOff);
  }
}

// Display commands of the view's own message table.
void wire_display(XView& v, Modifiers) { platform::send_message(v.main_window, JCOM_DISP_WIRE); }
void translucent_mode(XView& v, Modifiers) { platform::send_message(v.main_window, JCOM_DISP_TRANSPA); }
void action_items(XView& v, Modifiers) { platform::send_message(v.main_window, JCOM_ACTION_LEAVES_DISP); }

void clipping_again(XView& v, Modifiers) {
  if (!v.bridge) return;
  v.bridge->m_extentRadius = 0;  // the next redraw measures the model again
  v.Redraw(0);
  v.DrawOverlayText(kClipReset);
}

// Reads the shown model again from where it was opened, past the web cache,
// so that the latest data is shown.
void update_model(XView& v, Modifiers) {
  // A model that did not come from a file has no name here and cannot be read again.
  if (v.model_file_name[0] == '\0') return;
  char path[kPathResultMax + 1] = {};
  path_make_absolute(path, v.model_folder, v.model_file_name, 0);
  // Set around this one open only, so later opens use the cache again. The path was built in a
  // local buffer first and stays valid even if opening changes the folder and name it came from.
  v.web_cache_bypass = 1;
  v.OpenModelFile(path, 1);
  v.web_cache_bypass = 0;
}

// Without a grid to draw the switch is left as it was, so it does not change unseen.
void world_mesh(XView& v, Modifiers) {
  if (!v.bridge || v.ground_grid == nullptr) return;
  toggle(v.world_mesh);
  v.Redraw(0);
}

void work_mesh(XView& v, Modifiers) {
  toggle(v.work_plane_mesh);
  v.Redraw(0);
  v.DrawOverlayText(v.work_plane_mesh != 0 ? kWorkMeshOn : kWorkMeshOff);
}

// Runs 0, 1, 2, 3 and back to 0. The test is >= and not ==, so a larger value also returns to 0
// and the index stays inside the four texts.
void paste_range(XView& v, Modifiers) {
  v.image_paste_range = v.image_paste_range >= 3 ? 0 : v.image_paste_range + 1;
  const char* texts[] = {kPasteRange0, kPasteRange1, kPasteRange2, kPasteRange3};
  v.DrawOverlayText(texts[v.image_paste_range]);
}

// Ignores case, so "PART.FIG" passes. Names under four characters are refused first, since size()
// - 4 is unsigned and would wrap round. The unsigned char matters for Shift-JIS names: tolower is
// undefined for negative values other than EOF.
bool ends_with_fig(const char* name) {
  std::string text = name;
  if (text.size() < 4) return false;
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text.compare(text.size() - 4, 4, ".fig") == 0;
}

// Only .fig files are saved; another name or a missing root returns without a message. That test
// stands before the wait cursor is set, so setting and restoring it stay paired.
void save_model(XView& v) {
  if (!ends_with_fig(v.model_file_name) || v.root == nullptr) return;
  XView::SetWaitCursor();
  char path[kPathResultMax + 1] = {};
  path_make_absolute(path, v.model_folder, v.model_file_name, 0);
  v.SetModelFilePath(path, 1);
  v.SetRootModified();
  // A failed save leaves the marks, so nothing looks saved that is not.
  if (v.WriteModelFile(v.root, 1) == 1) v.ClearSavedMarks(v.root);
  XView::RestoreCursor();
}

// The owner window gets the new shadow state by a sent message and has dealt with it before the
// view is redrawn.
void shadows_or_save(XView& v, Modifiers m) {
  if (m.ctrl) {
    save_model(v);
    return;
  }
  toggle(v.shadow.on);
  platform::send_message(v.owner_window, JCOM_REFRESH_LIGHT);
  v.Redraw(0);
  v.DrawOverlayText(v.ShadowTimeText(v.shadow.on != 0 ? kShadowOnFormat : kShadowOffFormat).c_str());
}

// Goes 1, 2, 3, 1; a value of 0 also leads to 1.
void next_navigation_mode(XView& v, Modifiers) { v.navigation_mode = v.navigation_mode % 3 + 1; }

void stereo(XView& v, Modifiers) {
  v.CycleStereoMode();
  v.Redraw(0);
}

// A cancelled dialog keeps the colour; the redraw runs either way.
void background(XView& v, Modifiers) {
  int chosen = 0;
  if (rgb_choose_dialog(v.background_colour, nullptr, &chosen) == 1) v.background_colour = chosen;
  v.Redraw(0);
}

// With stereo off the factor is left alone, so key presses cannot add up unseen and show all at
// once when stereo is turned on.
void stereo_wider(XView& v, Modifiers) {
  if (v.stereo_mode == 0) return;
  v.camera.stereo_factor *= kStereoStep;
  v.Redraw(0);
}

void stereo_narrower(XView& v, Modifiers) {
  if (v.stereo_mode == 0) return;
  v.camera.stereo_factor /= kStereoStep;
  v.Redraw(0);
}

void clear_web_cache(XView& v, Modifiers) {
  const std::string folder = v.work_folder;
  // Only what is in the folder goes: it is made again at once.
  folder_delete_tree(folder.c_str());
  platform::ensure_private_folder(folder);
  // A folder name too long for this buffer is cut off by snprintf and does not run past its end.
  char text[kViewTextSize + 64];
  std::snprintf(text, sizeof text, kCacheClearedFormat, folder.c_str());
  platform::draw_on_window(v.main_window, [&](platform::Dc& dc) {
    gdi_text_out(&dc, text, 10, 10, 16.0, 0xFFFF19, kPGothic, 0x010101, 0, 0);
  });
}

// Acts on what lies under current_point, which the mouse messages store, as a key message carries
// no position.
void hide_trunk_at_cursor(XView& v, Modifiers m) {
  XLeaves* item = v.ItemAtPoint(pick_point_of(v.current_point));
  if (item == nullptr || item->owner == nullptr) return;
  item->owner->SetVisible(0, m.shift ? 1 : 0);
  v.Redraw(0);
}

// In mode 1 it looks at the point under the mouse, as a centre click does. From another mode it
// first returns to mode 1 and moves the eye out, so a second press is needed to look at the point.
void stand_or_step_back(XView& v, Modifiers) {
  if (v.navigation_mode == 1) {
    v.LookAtPickedPoint(v.current_point, 0);
  } else {
    v.navigation_mode = 1;
    v.EyeOut();
  }
}

// A hit on the root is ignored. A trunk with no layer name is passed on as an empty string and not
// as null.
void hide_layer_at_cursor(XView& v, Modifiers) {
  XTrunk* picked = v.PickAt(pick_point_of(v.current_point), nullptr, nullptr, nullptr, 1, 0, nullptr);
  if (picked == nullptr || picked == v.root) return;
  const char* layer = picked->head_record().layer;
  v.HideLayer(v.root, layer != nullptr ? layer : "");
  v.Redraw(0);
}

// Counts first, so the overlay has fresh figures to show.
void report(XView& v, Modifiers) {
  v.CountModelElements();
  v.DrawReportOverlay();
}

void help(XView& v, Modifiers) { v.DrawHelpOverlay(); }

// Page Up passes 1 and Page Down -1. The key argument is 0, so the amount alone drives the step;
// DispatchKey does the reverse, with amount 0 and the key.
void wheel_step(XView& v, int amount) {
  v.NavigationStep(nullptr, nullptr, amount, 0);
  v.Redraw(0);
}

void fit_view(XView& v, Modifiers) {
  v.FitViewToModel(v.flight_time);
  v.Redraw(0);
}

// The windows shown from the tree are told at once, as when the key
// reaches the main view: else they would go on showing the deleted trunk.
void delete_selected(XView& v, Modifiers) {
  // DeleteSelectedTrunk returns 0 when the selected index is below 1, and then no window is told.
  if (v.DeleteSelectedTrunk() == 1) v.NotifyTreeChanged();
}

// Letter keys have the code of their capital letter, so 'A' serves with or without Shift. The
// first matching row wins, so a key entered twice would run only its first command.
constexpr auto kCommands = std::to_array<KeyCommand>({
    {0x1B, help},
    {kVkPageUp, [](XView& v, Modifiers) { wheel_step(v, 1); }},
    {kVkPageDown, [](XView& v, Modifiers) { wheel_step(v, -1); }},
    {kVkHome, fit_view},
    {kVkDelete, delete_selected},
    {'A', axis_display},
    {'B', stop_or_switch_actions},
    {'C', comment_display},
    {'D', section_plane},
    {'E', drawing_engine},
    {'F', wandering_camera},
    {'G', model_from_clipboard},
    {'H', near_look_at_only},
    {'I', wire_display},
    {'J', clipping_again},
    {'K', update_model},
    {'L', hide_layer_at_cursor},
    {'M', world_mesh},
    {'N', work_mesh},
    {'O', paste_range},
    {'P', [](XView& v, Modifiers) { v.PrintViewImage(0xFFFFFF); }},
    {'Q', [](XView& v, Modifiers) { v.InvertVisibility(); }},
    {'R', report},
    {'S', shadows_or_save},
    {'T', hide_trunk_at_cursor},
    {'U', translucent_mode},
    {'V', next_navigation_mode},
    {'W', stereo},
    {'X', background},
    {'Y', stand_or_step_back},
    {'Z', action_items},
    {kVkAdd, stereo_wider},
    {kVkSubtract, stereo_narrower},
    {kVkF5, clear_web_cache},
});

}  // namespace

// Returns 1 even if the command gave up early, which stops DispatchKey from trying the same key as
// a navigation step. Keys not in the table, such as the arrows, return 0 and go on to
// NavigationStep.
int XView::HandleKeyCommand(unsigned key) {
  const Modifiers m{platform::key_down(platform::kVkShift), platform::key_down(platform::kVkControl)};
  for (const KeyCommand& c : kCommands) {
    if (static_cast<unsigned>(c.key) != key) continue;
    c.run(*this, m);
    return 1;
  }
  return 0;
}
