#pragma once
// The main view's command handlers, one group per file. Each handler is
// one operation of the XView or of a trunk, then a redraw and, where the
// tool windows show the changed data, the refresh broadcast.

class CommandRegistry;
class MainView;

void register_file_commands(CommandRegistry& commands, MainView& view);
void register_object_commands(CommandRegistry& commands, MainView& view);
void register_part_commands(CommandRegistry& commands, MainView& view);
void register_face_alignment_commands(CommandRegistry& commands, MainView& view);
void register_hide_commands(CommandRegistry& commands, MainView& view);
void register_site_state_commands(CommandRegistry& commands, MainView& view);
void register_view_bar_commands(CommandRegistry& commands, MainView& view);
void register_operation_bar_commands(CommandRegistry& commands, MainView& view);
void register_image_commands(CommandRegistry& commands, MainView& view);
void register_capture_commands(CommandRegistry& commands, MainView& view);
void register_move_popup_commands(CommandRegistry& commands, MainView& view);

// All of the above.
void register_view_commands(CommandRegistry& commands, MainView& view);

// The edit tool after a rotation button for the axis bit (8, 16 or 32): the
// bit is switched, the other rotation bits stay, a move tool goes, and the
// last rotation bit cannot be switched off.
int toggled_rotation(int tool, int bit);
