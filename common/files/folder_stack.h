#pragma once
// A stack of (folder, companion path) pairs kept around a nested read: the
// reader pushes its current pair before it descends and pops it after.
// The top node is always empty; nodes are calloc blocks.

struct FolderStackNode {
  FolderStackNode* below;
  char* folder;     // heap string
  char* companion;  // heap string
  FolderStackNode* above;
};

// The first, empty node, and the release of a whole stack from its top.
FolderStackNode* folder_stack_create();
void folder_stack_destroy(FolderStackNode* top);

// Stores copies of the pair in top and returns the new empty node above it;
// null for a null top.
FolderStackNode* folder_stack_push(FolderStackNode* top, const char* folder, const char* companion);

// Drops the top node and copies the pair saved below it into the buffers
// (when given), emptying that node, which is returned as the new top. At
// the bottom the top comes back unchanged and nothing is copied; null for
// a null top.
FolderStackNode* folder_stack_pop(FolderStackNode* top, char* folder, char* companion);
