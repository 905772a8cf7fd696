// Built into every test program, so that any run of it, inside ctest or
// not, uses the project's leak suppressions.

extern "C" const char* __lsan_default_options() {
  return "suppressions=" KOBU_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
