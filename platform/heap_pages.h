#pragma once
// Large pages for the C heap. Opening a big model touches hundreds of
// megabytes of fresh heap, and in 4 KiB pages every first touch is a page
// fault: a third of the open of a 100,000-item model. glibc backs its heap
// with transparent huge pages only when GLIBC_TUNABLES says so at process
// start, so the program starts itself once more with that said.

#include <string>

namespace platform {

// The GLIBC_TUNABLES value asking for huge heap pages on top of `current`
// (null when unset); empty when `current` already decides about them.
std::string tunables_with_large_heap_pages(const char* current);

// Executes the running program again with huge heap pages asked for, the
// same process id and arguments. Returns only when it did not: already
// asked (or declined) in the environment, the system without transparent
// huge pages, or the exec failed.
void restart_with_large_heap_pages(char** argv);

}  // namespace platform
