#pragma once
// Fetching a web file into a stored local path.

#include <functional>

// Downloads an http or https address into the local file; 1 on success,
// else 0 (other schemes, errors, limits, a cancel). A failed download
// leaves no file and keeps an existing one. The limits are those of the
// web settings; cancelled, when given, is asked while the transfer runs.
int url_download_file(const char* address, const char* local_name, std::function<bool()> cancelled = {});
