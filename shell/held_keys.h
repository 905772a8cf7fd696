#pragma once
// Whether Ctrl or Alt is held: the platform's input state (set by tests
// and the event filter) or, failing that, what Qt saw with the last event.

bool control_held();
bool alt_held();
