// The main of every benchmark program that has none of its own.
#include "bench/checked_run.h"

int main(int argc, char** argv) { return bench::run_checked(argc, argv); }
