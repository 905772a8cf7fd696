#pragma once
// One turn of message handling inside the camera loops.

enum class O3duMessageTurn {
  none,       // nothing was queued
  passed_on,  // a message went to its window
  cancelled,  // a cancel went to its window; running is now 0
};

// Takes one posted message and passes it on to its window. The Cancel
// command and a click on the close box clear running first.
O3duMessageTurn O3duPumpOne(int& running);
