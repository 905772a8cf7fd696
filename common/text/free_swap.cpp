/*
 * Exchanges two pointers, doubles or ints in place through their addresses.
 */
#include "common/text/free_swap.h"

#include <utility>

void swap_ptr(void** a, void** b) { std::swap(*a, *b); }
void swap_double(double* a, double* b) { std::swap(*a, *b); }
void swap_int(int* a, int* b) { std::swap(*a, *b); }
