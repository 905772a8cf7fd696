#pragma once
// Fine recording: a picture rendered at twice the frame size, reduced.

#include "platform/memory_blocks.h"

// A new 24-bit picture of half the width and height whose every colour
// byte is the rounded mean of the 2 x 2 block it stands for; null for a
// missing picture or one under 2 x 2 (an odd last row or column is left out).
platform::MemHandle dib_reduce_half(platform::MemHandle large);
