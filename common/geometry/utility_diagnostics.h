#pragma once
// Reports the model controller's view reads when it is destroyed; nothing
// depends on their values.

// 1 when the tokenizer's cut stack holds no cut, 0 when a parse left one.
int cutil_leak_check();
// The number of cuts still outstanding on the tokenizer's cut stack.
int cutil_debug_int();
// Seconds since the last cutil_debug_seconds_reset (since start before one).
double cutil_debug_seconds();
void cutil_debug_seconds_reset();
