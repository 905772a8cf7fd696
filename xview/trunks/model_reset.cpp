// The empty model every view starts from, clearing and resetting the model.
#include <string>

#include "common/files/folder_stack.h"
#include "common/text/heap_string.h"
#include "common/media/mmtimer.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {
constexpr const char* kRootBoxLine = "box,0,0,0,,,,,,0,,,,0.1,0.1,0.1,,,,,,1,0,0,0,,,,1,,,,,";
constexpr int kGridAxisLevel = 128;
}  // namespace

XTrunk* XView::BuildEmptyModel() {
  // NewTrunk gives out the index trunk_count, so the table has to be empty for the new root to
  // land at entry 0. ClearModel sees to that in ResetModel.
  current_trunk = -1;
  block_stack.clear();
  root = nullptr;
  const int index = NewTrunk(nullptr, nullptr, nullptr, nullptr, "Root Trunk");
  XTrunk* new_root = GetTrunk(index);
  root = new_root;
  new_root->id = 1;
  COBJECTA* record = NewObjectRecord(nullptr, new_root);
  record->ParseLine(kRootBoxLine);
  // The item is built from the record here, so the temporary record can be deleted straight after.
  // The -1 is stored as the item's line_number.
  const int item = AddLeavesFromRecord(index, record, -1);
  DeleteObjectRecord(record);
  if (bridge != nullptr) {
    if (XLeaves* box = new_root->item(item); box != nullptr && box->primitive != nullptr)
      bridge->SetPositionVisible(box->primitive, 0);
    // Made once and kept: a later reset finds the grid already there and does not add another.
    if (ground_grid == nullptr) ground_grid = bridge->AddGroundGrid(grid_colour, kGridAxisLevel);
  }
  block_stack.push_back(ReaderBlock{new_root, std::string(), nullptr});
  // NewTrunk marks the trunk it makes as modified, so the flag is cleared at the end; otherwise an
  // untouched empty model would count as changed.
  new_root->modified = 0;
  return new_root;
}

void XView::ResetAnimationState() {
  actions.timed_commands.clear();
  actions.scheduled_events.clear();
  for (int i = 0; i < trunk_count; ++i)
    if (XTrunk* trunk = GetTrunk(i)) trunk->StopParamAnimations();
  // The camera trunk gets its kept visibility back before the pointer is dropped. This needs the
  // trunk alive, as does stopping the parameter animations above.
  if (actions.hidden_camera_trunk != nullptr) {
    actions.hidden_camera_trunk->SetVisible(actions.hidden_camera_visible, 0);
    actions.hidden_camera_trunk = nullptr;
  }
  camera.flight.on = 0;
}

void XView::ClearModel() {
  // Has to come before the trunks are deleted, since it calls into them through the table.
  ResetAnimationState();
  FreeActionGroups();
  excom_sets.clear();
  excom_current = -1;
  block_stack.clear();
  ClearPendingLines();
  if (trunk_table) {
    // From the last entry down, no delete leaves a gap to close over later trunks. Edit 0 also
    // skips marking, handing children to the parent and placing them again, and it lets entry 0
    // go, which edit 1 refuses.
    for (int i = trunk_count - 1; i >= 0; --i) DeleteTrunkAt(i, 0);
    trunk_table.reset();
    trunk_count = 0;
    trunk_capacity = 0;
    view_linked_trunk = nullptr;
  }
  root = nullptr;
  read_only_files.clear();
  read_stop_text.clear();
  strings.clear();
  strings.shrink_to_fit();
  // With the table just emptied, this puts "clear" back at index 0, the entry the parser's table
  // is expected to start with.
  InternString("clear");
}

void XView::ResetModel() {
  // Pops back to the bottom entry, which stays on the stack.
  while (folder_stack != nullptr && folder_stack->below != nullptr)
    folder_stack = folder_stack_pop(folder_stack, model_folder, model_file_name);
  load_mode = 1;
  ClearModel();
  BuildEmptyModel();
  InitShadowDefaults();
  if (root != nullptr) root->UpdateWorldTransforms(1);
  RemoveOwnLockFiles();  // forgets the user after releasing the user's locks
  pushed_references.clear();
  copied_item = nullptr;
  // Set only now, because both clearing and building leave it at -1; 0 is the new root's index.
  current_trunk = 0;
  selection[0] = selection[1] = selection[2] = -1;
  section.on = 0;
  action_items_shown = 0;
  wireframe = 0;
  actions_off = 0;  // switched off for one model only
}

void XView::NewModel() {
  ResetModel();
  Redraw(1);
  RestoreCursor();
}

void XView::ResetViewState() {
  mouse_mode = 1;
  navigation_mode = 1;
  edit_tool = 3;
  selection[0] = selection[1] = selection[2] = -1;
  eye_linked_item = nullptr;
  move_target_kind = 0;
  axis_display = 0;
  gdi_drawing = 0;
  m_eye_maxmsec = 0.3;
  flight_time = 0.3;
  frames_per_second = 30.0;
  load_mode = 1;
  m_xview_read_limit = -1;
  current_trunk = -1;
  drag_state = 2;
  screen_scale = 1.0;
  background_colour = 0;
  m_default_back_color = 0;
  eye_from_file = 0;
  file_eye = {1, -2, 1};
  file_look_at = {0, 0, 0};
  world_mesh = 0;
  grid_colour = 0xFFFFFF;
  menu_screen_height = 1000.0;
  lights.last_light_path.clear();
  m_comment_disp_sw = 1;
  capture = CaptureSettings{};
  // The folder must be set before this call, and its text is joined on with no separator added.
  str_copy_bounded(capture.image_path, (std::string(temporary_folder) + "0avibmp\\xxx.xxx").c_str(), kViewTextSize);
  str_copy_bounded(capture.movie_file, (std::string(temporary_folder) + "0\\out.avi").c_str(), kViewTextSize);
  drop_replaces_references = 0;
  user_name.clear();
  lock_holder.clear();
  cad_import = 0;
  str_copy_bounded(m_help_path, "https://kobu.example.org/help/", kViewTextSize);
}
