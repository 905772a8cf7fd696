#pragma once
// Fetching a web file into a stored local path.

// Downloads an http or https address into the local file; 1 on success,
// else 0 (other schemes, errors, limits). A failed download leaves no file
// and keeps an existing one. The limits are those of the web settings.
int url_download_file(const char* address, const char* local_name);
