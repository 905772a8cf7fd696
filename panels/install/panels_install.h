#pragma once
// The tool windows and dialogs of this library joining the program: the
// makers of their windows for the slots, and the commands they carry.

#include "shell/command_ids.h"

class MainFrame;
class MainView;

// The makers of the search window ("barcode-window"), the light window
// ("light-window") and the EX commander ("excmd-window").
void register_panel_windows();
// Command 33003, the interference check, on the frame's command table.
void register_panel_commands(MainFrame& frame);
// The interference check: the dialog on the view's settings, then the
// check (or the colours taken off).
void OnInterferenceCheck(MainView& view);
