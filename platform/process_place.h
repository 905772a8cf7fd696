#pragma once
// Where a process id names a process: this boot of this machine and the
// pid namespace the process runs in. An id written down by a process of
// another place (another machine sharing a folder, a container) means
// nothing here, even when a process of that number runs.

#include <string>

namespace platform {

// Sixteen lowercase hex digits, the same for every process of one place;
// empty when the place cannot be told (no /proc).
std::string process_place();

}  // namespace platform
