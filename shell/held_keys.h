#pragma once
// Whether Ctrl or Alt is held, as the input state has it: the keyboard at
// the last input event any window of the program saw (or as a test set it).

bool control_held();
bool alt_held();
