#pragma once
// Time and waiting for the camera loops that run inside the window thread.

#include <cstdint>

// The platform clock's counter in milliseconds, wrapping as a 32-bit count.
std::uint32_t O3duMilliseconds();
// Waits through the installed sleeper (see O3duSetSleeper).
void O3duSleep(int milliseconds);
