/*
 * Keeps saved pairs in a linked list whose top node is a blank slot: a push fills that slot and
 * links a new blank one above it, and a pop frees the blank and empties the node below. Callers
 * must go on with the returned pointer, because a pop can free the node they passed in.
 */
#include "common/files/folder_stack.h"

#include "common/text/heap_string.h"

#include <cstdlib>
#include <cstring>

namespace {

void free_node(FolderStackNode* node) {
  free_null(node->folder);
  free_null(node->companion);
  std::free(node);
}

void copy_out(const char* text, char* buffer) {
  if (buffer) std::strcpy(buffer, text ? text : "");
}

}  // namespace

FolderStackNode* folder_stack_create() { return static_cast<FolderStackNode*>(std::calloc(1, sizeof(FolderStackNode))); }

void folder_stack_destroy(FolderStackNode* top) {
  while (top) {
    FolderStackNode* below = top->below;
    free_node(top);
    top = below;
  }
}

FolderStackNode* folder_stack_push(FolderStackNode* top, const char* folder, const char* companion) {
  if (!top) return nullptr;
  top->folder = str_set(top->folder, folder ? folder : "");
  top->companion = str_set(top->companion, companion ? companion : "");
  FolderStackNode* node = folder_stack_create();
  node->below = top;
  top->above = node;
  return node;
}

FolderStackNode* folder_stack_pop(FolderStackNode* top, char* folder, char* companion) {
  if (!top) return nullptr;
  FolderStackNode* below = top->below;
  if (!below) return top;
  free_node(top);
  // Both texts are copied out before their strings are freed; clearing the node makes it the blank
  // top again.
  copy_out(below->folder, folder);
  copy_out(below->companion, companion);
  below->folder = free_null(below->folder);
  below->companion = free_null(below->companion);
  below->above = nullptr;
  return below;
}
