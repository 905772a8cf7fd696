#pragma once
// How long a test waits for what another thread, process or the window
// system does before it gives up: the deadline of the scripts that drive
// the program on X (DEADLINE in tests/shell/x_display.py), four times the
// longest such wait seen beside busy loops on every core. It only ends a
// wait in vain; a right program never comes near it.

#include <chrono>

namespace test_support {

inline constexpr std::chrono::seconds kWaitDeadline{240};

}  // namespace test_support
