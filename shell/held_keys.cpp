/*
 * Both answers come straight from platform::key_down, with nothing cached here.
 */
#include "shell/held_keys.h"

#include "platform/input_state.h"

bool control_held() { return platform::key_down(platform::kVkControl); }

bool alt_held() { return platform::key_down(platform::kVkMenu); }
