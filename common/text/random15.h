#pragma once
// The program's own random numbers, 0..32767, one sequence per process
// (user-interface thread only).

void random15_seed(unsigned seed);
int random15();
