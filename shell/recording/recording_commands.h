#pragma once
// The recording bar, the recording items of the processing menu, the
// image command and the settings dialogs of the main view.

class CommandRegistry;
class MainView;
class XView;

void register_recording_commands(CommandRegistry& commands, MainView& view);

// One second of the unchanged picture: as many frames as the current
// frame rate.
void record_still(XView& view);
// One frame with frame skipping off for it.
void record_one_shot(XView& view);
