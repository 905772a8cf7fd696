#pragma once
// A write past the file-size limit (RLIMIT_FSIZE) raises SIGXFSZ, which by
// default ends the process with every unsaved edit. Ignored, the write
// fails with EFBIG instead, and the save says so.

namespace platform {

// Ignores the signal unless the process handles it itself.
void ignore_file_size_signal();

}  // namespace platform
