#pragma once
// Deleting files and folders and creating folder chains, on stored paths.
// Failures show no message.

// Deletes a file even when it is read-only; 0 when the name is a folder,
// cannot be found or cannot be deleted.
int file_delete_force(const char* name);

// Removes an empty folder after making it writable; 0 when the name is an
// existing file, else 1 (a failed removal is ignored).
int folder_remove_force(const char* path);

// Deletes the folder with everything in it. Symbolic links inside are
// removed, never followed. Refuses (0) an empty path, a drive, share or
// file-system root, the home folder, the program's folder or any folder
// holding one of them, and a folder that is itself a symbolic link.
// 1 when the folder is gone.
int folder_delete_tree(const char* folder);

// 1 when folder_delete_tree refuses the folder for what it is (a root, the
// home or program folder or one holding them, a link); 0 otherwise,
// including for a folder that does not exist.
int folder_is_protected(const char* folder);

// Creates every folder along the path (a last name without a trailing
// separator counts as a folder too); existing folders are kept. Returns 1.
int path_create_folders(const char* path);
