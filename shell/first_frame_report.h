#pragma once
// For the benchmark scripts only: with KOBU_BENCH_FIRST_FRAME set in the
// environment, the program reports the moment the main 3D window first
// paints a frame of the model it opened at start, and quits. One line on
// standard output:
//   first-frame <seconds since the epoch> items <n> covered <pixels> size <w>x<h>
// (items the model's, head items of trunks and the root's hidden box left
// out; covered the pixels of that frame that differ from the background;
// size the frame's). Unset, nothing changes.

class MainFrame;

// Call once the start-up model is open, before the event loop runs.
void report_first_frame_when_asked(MainFrame& frame);
