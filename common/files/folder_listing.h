#pragma once
// Name lists of a folder: arrays of heap strings with a count, owned by the
// caller and released with name_list_free (or str_array_free).

// Names in folder (a stored path ending with a separator) matching pattern
// ("*", "?"; letter case ignored), in name order: files only, or folders
// only when folders is set. Names beginning with skip_prefix (letter case
// ignored) are left out. *count is the number of names; *total_size (when
// given) the sum of the listed files' sizes. Null when nothing is listed.
char** folder_list(const char* folder, const char* pattern, int folders, int* count, double* total_size,
                   const char* skip_prefix);

// Frees every name and the list; returns null for `list = name_list_free(list, n)`.
char** name_list_free(char** list, int count);

// Frees old (whose length is *count), then lists every file and folder
// name matching folder + pattern. With maximum above 0, listing stops as
// soon as the count exceeds it. *count becomes the new length.
char** file_list_find(char** old, const char* folder, const char* pattern, int* count, int maximum);
