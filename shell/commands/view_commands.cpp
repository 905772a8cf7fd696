/*
 * Registers the main view's commands by passing one registry and one view to each group's register
 * function in turn; a new group needs its call here to join them.
 */
#include "shell/commands/view_commands.h"

void register_view_commands(CommandRegistry& commands, MainView& view) {
  register_file_commands(commands, view);
  register_object_commands(commands, view);
  register_part_commands(commands, view);
  register_face_alignment_commands(commands, view);
  register_hide_commands(commands, view);
  register_site_state_commands(commands, view);
  register_view_bar_commands(commands, view);
  register_operation_bar_commands(commands, view);
  register_image_commands(commands, view);
  register_capture_commands(commands, view);
  register_move_popup_commands(commands, view);
}
