// Built into every test program, so that any run of it, inside ctest or
// not, runs the same way under the sanitizers.

#include <cstdlib>

// intercept_tls_get_addr=0: when the runtime records a thread's dynamic TLS
// block it guesses the block's bounds from the bytes in front of it, and a
// wrong guess (the GL driver's blocks, depending on where they land) makes
// the leak check at exit read a wild range and die. Without the record the
// blocks are still scanned: they are heap memory reached from each thread's
// vector of TLS blocks.
extern "C" const char* __lsan_default_options() {
  return "suppressions=" KOBU_LSAN_SUPPRESSIONS ":print_suppressions=0:intercept_tls_get_addr=0";
}

namespace {

// Test programs run side by side, one per core: the software rasteriser's
// own worker per core would only oversubscribe the machine. A value set
// from outside is kept.
[[maybe_unused]] const bool rasterise_on_calling_thread = setenv("LP_NUM_THREADS", "0", 0) == 0;

}  // namespace
